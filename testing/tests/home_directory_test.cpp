#include "testing/home_directory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "testing/files.h"

namespace brenvox_testing {
namespace {

namespace fs = std::filesystem;

// What a test made goes, through links and closed directories, and nothing that a link leads to goes with it; what
// was there before stays, changed or not, and HOME names the home directory again.
TEST(TidyHomeDirectory, TakesAwayOnlyWhatTheTestMade) {
    const std::string home = std::getenv("HOME");
    write_file(home + "/kept", "before");
    write_file("outside/target", "not the test's");
    {
        const TIDY_HOME_DIRECTORY tidy;
        write_file(home + "/kept", "changed");
        write_file(home + "/settings", "new");
        write_file(home + "/closed/inner/file", "new");
        fs::permissions(home + "/closed/inner", fs::perms::none);
        fs::permissions(home + "/closed", fs::perms::none);
        fs::create_symlink(fs::absolute("outside/target"), home + "/link");
        fs::create_directory_symlink(fs::absolute("outside"), home + "/linked_directory");
        setenv("HOME", fs::absolute("outside").c_str(), 1);
    }
    EXPECT_EQ(std::getenv("HOME"), home);
    EXPECT_EQ(list_directory(home), std::vector<std::string>{"kept"});
    EXPECT_EQ(read_file(home + "/kept"), "changed");
    EXPECT_EQ(read_file("outside/target"), "not the test's");
    EXPECT_EQ(fs::status("outside").permissions() & fs::perms::owner_all, fs::perms::owner_all);
    fs::remove(home + "/kept");
}

}  // namespace
}  // namespace brenvox_testing
