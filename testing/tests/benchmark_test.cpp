#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "testing/child_process.h"
#include "testing/files.h"
#include "testing/scratch_directory.h"

namespace brenvox_testing {
namespace {

CHILD_RESULT run_probe(const SCRATCH_DIRECTORY& directory, const std::string& case_name) {
    return run_child({staged_file("benchmark_probe"), case_name}, {.directory = directory.path()});
}

TEST(Benchmark, RunsFiveRoundsInTurns) {
    const SCRATCH_DIRECTORY directory;
    const CHILD_RESULT result = run_probe(directory, "turns");
    EXPECT_EQ(result.exit_code, 0) << result.out << result.err;
    EXPECT_EQ(read_file(directory / "order"), "obboobboob");
    EXPECT_THAT(result.out,
                ::testing::MatchesRegex(".*turns +[0-9.]+ ms +[0-9.]+ ms +[0-9.]+ +[0-9.]+-[0-9.]+ +2  ok\n"));
}

TEST(Benchmark, OneWrongRoundFailsTheCase) {
    const SCRATCH_DIRECTORY directory;
    const CHILD_RESULT result = run_probe(directory, "one wrong round");
    EXPECT_EQ(result.exit_code, 1) << result.out << result.err;
    EXPECT_THAT(result.out, ::testing::HasSubstr("FAILED: ours: wrong result: the third round's result"));
}

TEST(Benchmark, OneWrongBaselineRoundFailsTheCase) {
    const SCRATCH_DIRECTORY directory;
    const CHILD_RESULT result = run_probe(directory, "wrong baseline");
    EXPECT_EQ(result.exit_code, 1) << result.out << result.err;
    EXPECT_THAT(result.out, ::testing::HasSubstr("FAILED: baseline: wrong result: the second round's result"));
}

TEST(Benchmark, MeasuresALimitInFiveRounds) {
    const SCRATCH_DIRECTORY directory;
    const CHILD_RESULT result = run_probe(directory, "measured limit");
    EXPECT_EQ(result.exit_code, 0) << result.out << result.err;
    EXPECT_EQ(read_file(directory / "order"), "lllll");
    EXPECT_THAT(result.out, ::testing::MatchesRegex(".*measured limit +1 units +- +1 +1-1 +2  ok\n"));
}

TEST(Benchmark, OneFailedLimitRoundFailsTheCase) {
    const SCRATCH_DIRECTORY directory;
    const CHILD_RESULT result = run_probe(directory, "failing limit");
    EXPECT_EQ(result.exit_code, 1) << result.out << result.err;
    EXPECT_THAT(result.out, ::testing::HasSubstr("FAILED: wrong result: the fourth figure"));
}

}  // namespace
}  // namespace brenvox_testing
