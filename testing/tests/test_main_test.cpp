// What the programs' own main() does between two tests in the working directory: a program of tests that leave things
// behind runs them, in order, in a directory of their own.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "testing/child_process.h"
#include "testing/files.h"
#include "testing/scratch_directory.h"

namespace brenvox_testing {
namespace {

namespace fs = std::filesystem;

CHILD_RESULT run_in(const SCRATCH_DIRECTORY& scratch, const std::string& filter) {
    fs::create_directories(scratch / "outside");
    write_file(scratch / "outside/kept", "x");
    fs::create_directories(scratch / "work");
    write_file(scratch / "work/before", "x");
    return run_child({staged_file("helper_probe"), "--gtest_filter=" + filter},
                     {.environment = {{"START", scratch / "work"}}, .directory = scratch / "work"});
}

TEST(TidyWorkingDirectory, TheNextTestFindsWhatTheProgramFound) {
    const SCRATCH_DIRECTORY scratch;
    const CHILD_RESULT result = run_in(scratch, "Untidy.Leaves*:Untidy.Finds*");
    EXPECT_EQ(result.exit_code, 0) << result.out << result.err;
    EXPECT_THAT(list_directory(scratch / "work"), testing::ElementsAre("before"));
    EXPECT_TRUE(file_exists(scratch / "outside/kept")) << "a link is removed, not what it leads to";
}

// What the directory held is lost, but the next test runs in a directory of the same name, and the program fails with
// the reason.
TEST(TidyWorkingDirectory, ATestThatRemovesTheWorkingDirectoryFails) {
    const SCRATCH_DIRECTORY scratch;
    const CHILD_RESULT result = run_in(scratch, "Untidy.Removes*:Untidy.Finds*");
    EXPECT_NE(result.exit_code, 0) << result.out << result.err;
    EXPECT_THAT(result.out + result.err, testing::HasSubstr("removed the working directory"));
    EXPECT_THAT(result.out, testing::HasSubstr("[       OK ] Untidy.FindsTheDirectoryAsTheProgramFoundIt"));
}

}  // namespace
}  // namespace brenvox_testing
