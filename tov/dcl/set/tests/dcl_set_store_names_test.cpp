// What a set file keeps when it is reached by other names or belongs to another user.

#include <gtest/gtest.h>

#include <filesystem>
#include <list>

#include "testing/files.h"
#include "testing/store_faults.h"
#include "tov/dcl/color/dcl_color_set.h"
#include "tov/dcl/set/tests/dcl_set_helpers.h"

namespace {

using namespace brenvox_testing;
using COLORS = DCL_COLOR_SET_MANAGER;

// Each save adds a set named after the value to those that the file holds, once there is a file.
class SetStoreNames : public FRESH_SETS {};

TEST_F(SetStoreNames, ASetFileKeepsItsNamesAndOwners) {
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

// Every set that any writer appended is in the file afterwards, whichever name each writer used.
TEST_F(SetStoreNames, WritersThroughALinkAndTheFileLoseNoSet) {
    namespace fs = std::filesystem;
    fs::create_directories("real");
    fs::create_directories("linked");
    COLORS::clear();
    ASSERT_TRUE(DCL_OBJECT_SET_MANAGER::save_sets("color", "real/sets.json", false));
    fs::create_symlink("../real/sets.json", "linked/sets.json");
    const std::string names[] = {"real/sets.json", "linked/sets.json", fs::absolute("real/sets.json").string()};
    constexpr int WRITERS = 6;
    constexpr int SETS = 8;
    std::list<CHILD_PROCESS> writers;
    for (int writer = 0; writer < WRITERS; ++writer) {
        writers.emplace_back([&, writer] {
            for (int set = 0; set < SETS; ++set) {
                COLORS::clear();
                COLORS::create_set("w" + std::to_string(writer) + "_" + std::to_string(set));
                if (!DCL_OBJECT_SET_MANAGER::save_sets("color", names[writer % 3], true)) {
                    std::_Exit(1);
                }
            }
        });
    }
    for (CHILD_PROCESS& writer : writers) {
        EXPECT_EQ(writer.wait().exit_code, 0);
    }
    EXPECT_TRUE(fs::is_symlink("linked/sets.json"));
    COLORS::clear();
    ASSERT_TRUE(DCL_OBJECT_SET_MANAGER::restore_sets("color", "real/sets.json"));
    int found = 0;
    for (int writer = 0; writer < WRITERS; ++writer) {
        for (int set = 0; set < SETS; ++set) {
            found += COLORS::find_set("w" + std::to_string(writer) + "_" + std::to_string(set)) != nullptr ? 1 : 0;
        }
    }
    EXPECT_EQ(found, WRITERS * SETS);
    EXPECT_EQ(list_directory("real"), std::vector<std::string>{"sets.json"});
    COLORS::clear();
}

}  // namespace
