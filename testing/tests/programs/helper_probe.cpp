// The tests that the shared helpers' own tests run in a program of their own: each leaves behind, or reports, what
// the helper under trial must deal with. They are not tests of anything by themselves.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "testing/child_process.h"
#include "testing/files.h"

namespace brenvox_testing {
namespace {

namespace fs = std::filesystem;

std::string working_directory() {
    return fs::current_path().string();
}

// What the programs' main() tidies between two tests.
TEST(Untidy, LeavesFilesClosedDirectoriesAndAnotherDirectory) {
    write_file("made", "x");
    fs::create_directories("deep/inner");
    write_file("deep/inner/file", "x");
    fs::create_symlink(fs::absolute("../outside"), "link");
    ASSERT_EQ(chdir("deep/inner"), 0);
    ASSERT_EQ(chmod("..", 0), 0);
    ASSERT_EQ(chmod("../../..", 0500), 0);  // the working directory itself
}

TEST(Untidy, RemovesItsWorkingDirectory) {
    const std::string start = working_directory();
    ASSERT_EQ(chdir(".."), 0);
    fs::remove_all(start);
}

TEST(Untidy, FindsTheDirectoryAsTheProgramFoundIt) {
    EXPECT_EQ(working_directory(), std::getenv("START"));
    write_file("writable", "x");
    EXPECT_TRUE(file_exists("writable"));
}

// What checks in a fork report.
TEST(InFork, FailsInside) {
    expect_in_fork([] { ADD_FAILURE() << "inside"; });
}

TEST(InFork, Crashes) {
    expect_in_fork([] { std::abort(); });
}

TEST(InFork, FailedBefore) {
    ADD_FAILURE() << "before";
    expect_in_fork([] {});
}

}  // namespace
}  // namespace brenvox_testing
