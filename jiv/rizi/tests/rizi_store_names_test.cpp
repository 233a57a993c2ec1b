// What the settings keep when their file is reached by other names or belongs to another user.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "jiv/rizi/rizi_registry_key.h"
#include "testing/files.h"
#include "testing/store_faults.h"

namespace {

using namespace brenvox_testing;
namespace fs = std::filesystem;

// The settings file is found in the home directory, so the writer's home is where the name leads.
TEST(RiziStoreNames, TheSettingsKeepTheirNamesAndOwners) {
    const STORE_FIGURES figures = try_names_and_owners({
        .file = "brenvox2.zreg",
        .save =
            [](const std::string& name, const std::string& value) {
                setenv("HOME", fs::absolute(fs::path(name).parent_path()).c_str(), 1);
                RIZI_REGISTRY_KEY key(RIZI_REGISTRY_KEY::GENERAL);
                key.set_value(QString::fromStdString(value.substr(0, 1)), QString::fromStdString(value));
                return key.sync();
            },
        .read = [](const std::string& name) { return file_exists(name) ? read_file(name) : std::string(); },
        .namings = every_file_naming_but(FILE_NAMING::STANDARD_OUTPUT),
        .keeps_many_values = true,
    });
    std::printf("%s\n", figures.summary("settings names and owners").c_str());
    EXPECT_EQ(figures.survived, figures.cases);
}

}  // namespace
