// What a set file keeps when it is reached by other names or belongs to another user.

#include <gtest/gtest.h>

#include <filesystem>

#include "testing/files.h"
#include "testing/store_faults.h"
#include "tov/dcl/color/dcl_color_set.h"
#include "tov/dcl/set/tests/dcl_set_helpers.h"

namespace {

using namespace brenvox_testing;
using COLORS = DCL_COLOR_SET_MANAGER;

// Each save adds a set named after the value to those that the file holds, once there is a file.
TEST(SetStoreNames, ASetFileKeepsItsNamesAndOwners) {
    const STORE_FIGURES figures = try_names_and_owners({
        .file = "sets.json",
        .save =
            [](const std::string& name, const std::string& value) {
                COLORS::clear();
                COLORS::create_set(value)->add(net(value + "_net"));
                const bool append = std::filesystem::is_regular_file(name);
                return static_cast<bool>(DCL_OBJECT_SET_MANAGER::save_sets("color", name, append));
            },
        .read = [](const std::string& name) { return file_exists(name) ? read_file(name) : std::string(); },
        .keeps_many_values = true,
    });
    std::printf("%s\n", figures.summary("set file names and owners").c_str());
    EXPECT_EQ(figures.survived, figures.cases);
}

}  // namespace
