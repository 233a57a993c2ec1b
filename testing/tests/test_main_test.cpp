// What the programs' own main() does between two tests in the working directory. The disabled tests below are the
// program's tests that leave things behind; the others run them, in order, in a directory of their own.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "testing/child_process.h"
#include "testing/files.h"
#include "testing/scratch_directory.h"

namespace brenvox_testing {
namespace {

namespace fs = std::filesystem;

std::string working_directory() {
    return fs::current_path().string();
}

// The tests that leave the working directory in disorder, and the one that looks at it afterwards. They run only
// when the tests below start them.
#define RUN_ONLY_BY_THE_TIDY_TESTS()                            \
    if (std::getenv("START") == nullptr) {                      \
        GTEST_SKIP() << "started by TidyWorkingDirectory only"; \
    }

TEST(Untidy, DISABLED_LeavesFilesClosedDirectoriesAndAnotherDirectory) {
    RUN_ONLY_BY_THE_TIDY_TESTS();
    write_file("made", "x");
    fs::create_directories("deep/inner");
    write_file("deep/inner/file", "x");
    fs::create_symlink(fs::absolute("../outside"), "link");
    ASSERT_EQ(chdir("deep/inner"), 0);
    ASSERT_EQ(chmod("..", 0), 0);
    ASSERT_EQ(chmod("../../..", 0500), 0);  // the working directory itself
}

TEST(Untidy, DISABLED_RemovesItsWorkingDirectory) {
    RUN_ONLY_BY_THE_TIDY_TESTS();
    const std::string start = working_directory();
    ASSERT_EQ(chdir(".."), 0);
    fs::remove_all(start);
}

TEST(Untidy, DISABLED_FindsTheDirectoryAsTheProgramFoundIt) {
    RUN_ONLY_BY_THE_TIDY_TESTS();
    EXPECT_EQ(working_directory(), std::getenv("START"));
    write_file("writable", "x");
    EXPECT_TRUE(file_exists("writable"));
}

CHILD_RESULT run_in(const SCRATCH_DIRECTORY& scratch, const std::string& filter) {
    fs::create_directories(scratch / "outside");
    write_file(scratch / "outside/kept", "x");
    fs::create_directories(scratch / "work");
    write_file(scratch / "work/before", "x");
    return run_child(
        {fs::read_symlink("/proc/self/exe").string(), "--gtest_also_run_disabled_tests", "--gtest_filter=" + filter},
        {.environment = {{"START", scratch / "work"}}, .directory = scratch / "work"});
}

TEST(TidyWorkingDirectory, TheNextTestFindsWhatTheProgramFound) {
    const SCRATCH_DIRECTORY scratch;
    const CHILD_RESULT result = run_in(scratch, "Untidy.DISABLED_Leaves*:Untidy.DISABLED_Finds*");
    EXPECT_EQ(result.exit_code, 0) << result.out << result.err;
    EXPECT_THAT(list_directory(scratch / "work"), testing::ElementsAre("before"));
    EXPECT_TRUE(file_exists(scratch / "outside/kept")) << "a link is removed, not what it leads to";
}

// What the directory held is lost, but the next test runs in a directory of the same name, and the program fails with
// the reason.
TEST(TidyWorkingDirectory, ATestThatRemovesTheWorkingDirectoryFails) {
    const SCRATCH_DIRECTORY scratch;
    const CHILD_RESULT result = run_in(scratch, "Untidy.DISABLED_Removes*:Untidy.DISABLED_Finds*");
    EXPECT_NE(result.exit_code, 0) << result.out << result.err;
    EXPECT_THAT(result.out + result.err, testing::HasSubstr("removed the working directory"));
    EXPECT_THAT(result.out, testing::HasSubstr("[       OK ] Untidy.DISABLED_FindsTheDirectoryAsTheProgramFoundIt"));
}

}  // namespace
}  // namespace brenvox_testing
