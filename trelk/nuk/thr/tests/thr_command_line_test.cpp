#include "trelk/nuk/thr/thr_command_line.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "testing/child_process.h"

namespace {

using namespace brenvox_testing;

const std::vector<std::string> AWKWARD_WORDS = {
    "plain",
    "two words",
    "",
    "report$(id -u > made_by_shell).txt",
    "`touch made_by_shell`",
    "it's",
    "\"quoted\"",
    "back\\slash\\",
    "tab\there",
    "semi;colon",
    "a & b | c",
    "star*",
    "~home",
    "line\nfeed",
    "$HOME",
    "\\\"",
    "'",
};

// A line made with thr_quote_argument is read back word for word by the library's own splitter, and, once made into
// a line for the shell, by /bin/sh, which runs nothing that the words hold.
TEST(ThrCommandLine, EveryWordArrivesUnchangedThroughEitherSyntax) {
    std::string line = "printf %s|";
    for (const std::string& word : AWKWARD_WORDS) {
        line += ' ' + thr_quote_argument(word);
    }
    const std::vector<std::string> split = thr_split_command_line(line);
    ASSERT_EQ(split.size(), AWKWARD_WORDS.size() + 2);
    EXPECT_EQ(std::vector<std::string>(split.begin() + 2, split.end()), AWKWARD_WORDS);

    const CHILD_RESULT shell = run_child({"/bin/sh", "-c", thr_command_line_for_shell(line)});
    std::string expected;
    for (const std::string& word : AWKWARD_WORDS) {
        expected += word + '|';
    }
    EXPECT_EQ(shell.exit_code, 0) << shell.err;
    EXPECT_EQ(shell.out, expected);
    EXPECT_FALSE(std::filesystem::exists("made_by_shell"));
}

}  // namespace
