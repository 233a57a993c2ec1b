#include "trelk/nuk/gen/paths/gen_temp.h"

#include <gmock/gmock.h>
#include <pwd.h>
#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <list>

#include "testing/child_process.h"
#include "testing/files.h"
#include "testing/saved_environment.h"

namespace {

using namespace brenvox_testing;
using testing::MatchesRegex;
namespace fs = std::filesystem;

TEST(Temp, DirectoriesFollowTheEnvironment) {
    const SAVED_ENVIRONMENT environment;
    for (const char* variable : {"TMP", "TEMP", "TMPDIR", "USERPROFILE", "HOME"}) {
        unsetenv(variable);
    }
    EXPECT_EQ(gen_get_temp_path(), "/tmp/");
    const char* home = getpwuid(geteuid())->pw_dir;
    EXPECT_EQ(gen_get_user_profile_directory(), file_exists(home) ? home : "/");

    setenv("TMPDIR", "/var/", 1);
    EXPECT_EQ(gen_get_temp_path(), "/var/");
    setenv("TMP", "/usr", 1);
    setenv("USERPROFILE", "/no/such/place", 1);
    EXPECT_EQ(gen_get_temp_path(), "/usr/");
    EXPECT_EQ(gen_get_user_profile_directory(), "/usr");
    setenv("HOME", "/etc", 1);
    EXPECT_EQ(gen_get_user_profile_directory(), "/etc");
}

// A backslash in a directory's name comes from the environment as U+F05C U+F05D, as from every other call to the
// kernel.
TEST(Temp, DirectoriesWithABackslashInTheEnvironmentAreUsed) {
    const SAVED_ENVIRONMENT environment;
    const std::string native = fs::current_path() / "env\\dirs/";
    const std::string text = fs::current_path() /
                             "env\xEF\x81\x9C\xEF\x81\x9D"
                             "dirs/";
    fs::create_directories(native + "tmp");
    fs::create_directories(native + "home");
    unsetenv("USERPROFILE");
    setenv("TMP", (native + "tmp").c_str(), 1);
    setenv("HOME", (native + "home").c_str(), 1);

    EXPECT_EQ(gen_get_temp_path(), text + "tmp/");
    EXPECT_EQ(gen_get_user_profile_directory(), text + "home");
    const std::string file = gen_create_temp_file(gen_get_temp_path(), "abc");
    EXPECT_THAT(file, MatchesRegex(text + "tmp/abc[0-9A-F]+\\.TMP"));
    std::string directory;
    EXPECT_TRUE(gen_create_unique_dir(gen_get_temp_path(), directory, true));
    EXPECT_THAT(directory, testing::StartsWith(text + "tmp/"));
    EXPECT_EQ(list_directory(native + "tmp").size(), 2u);
    EXPECT_FALSE(fs::exists("env"));
}

// A prefix is cut after three characters, never within one.
TEST(Temp, PrefixesAreCutByCharacters) {
    for (const auto& [prefix, kept] :
         {std::pair{"ab\u20AC\u00FC", "ab\u20AC"}, {"\u00E4\u00F6\u00FC\u00DF", "\u00E4\u00F6\u00FC"}, {"a", "a"}}) {
        EXPECT_THAT(fs::path(gen_create_temp_file(".", prefix)).filename().string(),
                    MatchesRegex(std::string(kept) + "[0-9A-F]+\\.TMP"));
    }
}

TEST(Temp, FilesArePrivateAndKeepTheirReservation) {
    fs::create_directory("d");
    const std::string file = gen_create_temp_file_with_extension("d", "abcdef", "txt");
    ASSERT_THAT(file, MatchesRegex("d/abc[0-9A-F]+\\.txt"));
    EXPECT_EQ(fs::status(file).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_TRUE(fs::exists(fs::path(file).replace_extension("TMP")));
    EXPECT_THAT(gen_create_temp_file_with_extension("d/", "x", ".TMP"), MatchesRegex("d/x[0-9A-F]+\\.TMP"));
    EXPECT_EQ(list_directory("d").size(), 3u);
}

TEST(Temp, FailureLeavesNothingBehind) {
    EXPECT_EQ(gen_create_temp_file("missing", "abc"), "");
    EXPECT_EQ(gen_create_temp_file_with_extension("missing", "abc", "txt"), "");
    EXPECT_EQ(gen_create_temp_file_with_extension(".", "abc", std::string(300, 'x')), "");
    std::string result = "parent";
    EXPECT_TRUE(gen_create_unique_dir(result, result, false));
    EXPECT_THAT(result, MatchesRegex("parent/[0-9a-f]+\\.tmp"));
    EXPECT_FALSE(gen_create_unique_dir("/dev/null/below", result, true));
    EXPECT_EQ(result, "");
    EXPECT_THAT(list_directory("."), testing::IsEmpty());
}

TEST(Temp, ProcessesStartedTogetherNeverShareAName) {
    constexpr size_t PROCESSES = 16;
    constexpr size_t ROUNDS = 200;
    fs::create_directory("files");
    std::list<CHILD_PROCESS> children;
    while (children.size() < PROCESSES) {
        children.emplace_back([] {
            std::string directory;
            for (size_t round = 0; round < ROUNDS; ++round) {
                gen_create_temp_file_with_extension("files", "t", "dat");
                gen_create_unique_dir("deep/directories", directory, true);
            }
        });
    }
    for (CHILD_PROCESS& child : children) {
        EXPECT_EQ(child.wait().exit_code, 0);
    }
    EXPECT_EQ(list_directory("files").size(), 2 * PROCESSES * ROUNDS);
    EXPECT_EQ(list_directory("deep/directories").size(), PROCESSES * ROUNDS);
}

}  // namespace
