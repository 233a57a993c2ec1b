#include <fcntl.h>
#include <gmock/gmock.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>

#include "testing/child_process.h"
#include "testing/files.h"
#include "testing/internal_error.h"
#include "testing/saved_environment.h"
#include "testing/scratch_directory.h"
#include "trelk/nuk/cfg_ini/cfg_ini_reader.h"
#include "trelk/nuk/cfg_ini/cfg_ini_usage.h"

namespace {

using namespace brenvox_testing;
using testing::EndsWith;
using VARIABLES = std::map<std::string, std::string>;

// Each test finds the settings of a program that has just started: the variables that it sets and the store that it
// reads go when it ends.
class CfgFile : public testing::Test {
protected:
    void TearDown() override { cfg_close_ini_file(); }

private:
    SAVED_ENVIRONMENT m_environment;
};

VARIABLES external_variables() {
    VARIABLES variables;
    cfg_get_external_variable_value_map(&variables);
    return variables;
}

TEST_F(CfgFile, LineRules) {
    const std::pair<std::string, VARIABLES> cases[] = {
        {"a = 1 ; comment", {{"a", "1"}}},
        {"a=1# comment", {{"a", "1"}}},
        {"a=\"1;2\" ;3", {{"a", "\"1;2\""}}},
        {"p=a//b=c", {{"p", "a//b=c"}}},
        {" x\ty =1", {{"xy", "1"}}},
        {"=12", {{"", "12"}}},
        {"a=1", {{"a", "1"}}},
        {"=1", {}},
        {"//a=1", {}},
        {"a // b=1", {}},
        {";a=1", {}},
        {"no equals sign", {}},
    };
    for (const char* ending : {"\n", "\r\n", ""}) {
        for (const auto& [line, expected] : cases) {
            write_file("lines.ini", line + ending);
            cfg_read_ini_file("lines.ini");
            EXPECT_EQ(external_variables(), expected) << line << ending;
        }
    }
}

// Editors that save UTF-8 may put a byte-order mark first; it belongs to no name.
TEST_F(CfgFile, AByteOrderMarkIsNoPartOfTheFirstName) {
    const std::pair<std::string, VARIABLES> cases[] = {
        {"\xEF\xBB\xBF"
         "first=1\nsecond=2\n",
         {{"first", "1"}, {"second", "2"}}},
        {"\xEF\xBB\xBF", {}},
        {"\xEF\xBB\xBF\xEF\xBB\xBF"
         "a=1",
         {{"\xEF\xBB\xBF"
           "a",
           "1"}}},
        {"\xEF\xBB"
         "a=1",
         {{"\xEF\xBB"
           "a",
           "1"}}},
        {"a=\xEF\xBB\xBF", {{"a", "\xEF\xBB\xBF"}}},
    };
    for (const auto& [text, expected] : cases) {
        write_file("marked.ini", text);
        cfg_read_ini_file("marked.ini");
        EXPECT_EQ(external_variables(), expected) << text;
    }
}

// A shell hands settings over through a pipe (APPENDED_BRENVOX_INI=<(...)), which cannot go back to its start.
TEST_F(CfgFile, SettingsAreReadFromAPipeWithOrWithoutAByteOrderMark) {
    for (const std::string mark : {"", "\xEF\xBB\xBF"}) {
        int ends[2] = {};
        ASSERT_EQ(pipe(ends), 0);
        const std::string text = mark + "piped=1\nsecond=2\n";
        ASSERT_EQ(write(ends[1], text.data(), text.size()), static_cast<ssize_t>(text.size()));
        close(ends[1]);
        write_file("brenvox.ini", "a=main\n");
        setenv("APPENDED_BRENVOX_INI", ("/dev/fd/" + std::to_string(ends[0])).c_str(), 1);
        cfg_read_ini_file();
        unsetenv("APPENDED_BRENVOX_INI");
        close(ends[0]);
        EXPECT_EQ(cfg_get_value("piped"), "1") << mark.size();
        EXPECT_EQ(cfg_get_value("second"), "2") << mark.size();
    }
}

// A pipe that nobody writes, one whose writer says nothing more, and a device that never ends: each is read for a
// moment and up to a limit, and the program starts.
TEST_F(CfgFile, APipeOrAnEndlessDeviceHoldsUpNoStart) {
    ASSERT_EQ(mkfifo("brenvox.ini", 0644), 0);
    const CHILD_RESULT silent = run_forked(
        [] {
            cfg_read_ini_file();
            std::printf("started");
        },
        {.time_limit = std::chrono::seconds(10)});
    EXPECT_EQ(silent.out, "started");

    // A writer that stays, as a program's `<(command)` whose command is still at work.
    const int writer = open("brenvox.ini", O_RDWR | O_CLOEXEC);
    ASSERT_EQ(write(writer, "piped=1\n", 8), 8);
    const CHILD_RESULT stalled = run_forked(
        [] {
            cfg_read_ini_file();
            std::printf("%s", cfg_get_value("piped").c_str());
        },
        {.time_limit = std::chrono::seconds(10)});
    EXPECT_EQ(stalled.out, "1");
    close(writer);

    ASSERT_EQ(symlink("/dev/zero", "endless.ini"), 0);
    setenv("APPENDED_BRENVOX_INI", "endless.ini", 1);
    const auto start = std::chrono::steady_clock::now();
    cfg_read_ini_file();
    unsetenv("APPENDED_BRENVOX_INI");
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

// Settings through a pipe of half, once, twice and ten times the bound, beside the same settings in a regular file:
// whole below and at the bound; past it, the settings that came within it and not one line cut off, and the program
// says so.
TEST_F(CfgFile, APipeIsReadWholeUpToItsBoundAndSaysWhenItIsCut) {
    constexpr size_t BOUND = size_t{1} << 20;
    constexpr size_t LINE = 32;  // "k0000012=" and 22 letters and a line feed, so that the bound ends a line
    const auto key = [](size_t line) {
        char name[16];
        std::snprintf(name, sizeof name, "k%07zu", line);
        return std::string(name);
    };
    for (const size_t size : {BOUND / 2, BOUND, 2 * BOUND, 10 * BOUND}) {
        std::string text;
        for (size_t line = 0; line < size / LINE; ++line) {
            text += key(line) + "=" + std::string(LINE - 10, 'v') + "\n";
        }
        ASSERT_EQ(text.size(), size);
        write_file("settings.ini", text);
        ASSERT_EQ(mkfifo("settings.pipe", 0644), 0);
        // Which of the last line, the last line within the bound and the first past it were read.
        const auto read = [&](const char* name) {
            return run_forked([&, name] {
                setenv("APPENDED_BRENVOX_INI", name, 1);
                cfg_read_ini_file();
                for (const size_t line : {size / LINE - 1, BOUND / LINE - 1, BOUND / LINE}) {
                    std::printf("%d", cfg_get_value(key(line)).empty() ? 0 : 1);
                }
                std::fflush(stdout);
            });
        };
        CHILD_PROCESS writer({"/bin/sh", "-c", "cat settings.ini > settings.pipe"});
        const CHILD_RESULT piped = read("settings.pipe");
        const CHILD_RESULT plain = read("settings.ini");
        std::remove("settings.pipe");
        EXPECT_EQ(plain.out, size < BOUND ? "100" : size == BOUND ? "110" : "111") << size;
        if (size <= BOUND) {
            EXPECT_EQ(piped.out, plain.out) << size;
            EXPECT_EQ(piped.err, "") << size;
        } else {
            EXPECT_EQ(piped.out, "010") << size;
            EXPECT_THAT(piped.err, testing::HasSubstr("settings.pipe is not read to its end")) << size;
        }
    }
}

// Anyone may leave a file in a shared directory: one there that belongs to another user, or that others may change,
// sets nothing, and the program says once that it skipped it. The user's own file is read.
TEST_F(CfgFile, AnotherUsersFileInTheWorkingDirectoryIsNotRead) {
    write_file("brenvox.ini", "pdb_reporting_filename=notes.txt\n");
    struct CASE {
        uid_t owner;
        mode_t mode;
        const char* value;
    };
    for (const CASE& test : {CASE{65534, 0644, ""}, CASE{0, 0666, ""}, CASE{0, 0644, "notes.txt"}}) {
        ASSERT_EQ(chown("brenvox.ini", test.owner, 0), 0);
        ASSERT_EQ(chmod("brenvox.ini", test.mode), 0);
        const CHILD_RESULT reader = run_forked([] {
            cfg_read_ini_file();
            cfg_read_ini_file();
            std::printf("%s", cfg_get_value("pdb_reporting_filename").c_str());
        });
        EXPECT_EQ(reader.out, test.value) << test.owner << " " << test.mode;
        const bool skipped = *test.value == '\0';
        // Said once, though the search ran twice.
        EXPECT_THAT(reader.err, testing::MatchesRegex(skipped ? "[^\n]*/brenvox.ini is not read: it belongs to another "
                                                                "user, or others may change it\n"
                                                              : ""));
    }
}

TEST_F(CfgFile, InlineVariablesSplitAtTheFirstKindOfSeparator) {
    const std::pair<const char*, VARIABLES> cases[] = {
        {"a=1;b=c:d", {{"a", "1"}, {"b", "c:d"}}},
        {" a = 1 ::b=2;3", {{"a", "1"}, {"b", "2;3"}}},
        {"dir=C:/x;a=1", {{"dir", "C"}, {"/x;a", "1"}}},
        {"a=;=1;b", {}},
    };
    for (const auto& [text, expected] : cases) {
        cfg_close_ini_file();
        cfg_process_ini_string(text, false);
        EXPECT_EQ(external_variables(), expected) << text;
    }
}

TEST_F(CfgFile, SurvivesNoiseAndHugeLines) {
    std::string noise(100'000, '\0');
    std::ranges::generate(noise, std::minstd_rand());
    // NOLINTNEXTLINE(bugprone-string-constructor): the line is meant to be far longer than any real one
    write_file("brenvox.ini", noise + "\nhuge=" + std::string(10'000'000, 'x') + "\nlast=1");
    cfg_read_ini_file();
    EXPECT_EQ(cfg_get_value("huge").size(), 10'000'000U);
    EXPECT_TRUE(cfg_is_on("last"));
}

TEST_F(CfgFile, SearchOrder) {
    const SCRATCH_DIRECTORY root;
    setenv("BRENVOX_INI", (root / "chosen").c_str(), 1);
    setenv("HOME", (root / "home").c_str(), 1);
    unsetenv("USERPROFILE");
    const std::string places[] = {"brenvox.ini", root / "chosen/brenvox.ini", root / "home/brenvox.ini",
                                  root / "home/.vystra.brenvox/brenvox.ini"};
    for (const std::string& path : places) {
        write_file(path, "place=" + path);
    }
    for (const std::string& path : places) {
        cfg_read_default_ini_file();
        EXPECT_EQ(cfg_get_value("place"), path);
        EXPECT_THAT(cfg_get_ini_file_path_name(), EndsWith(path));
        std::remove(path.c_str());
    }

    write_file(places[2], "place=home");
    setenv("USERPROFILE", std::string(1020, 'x').c_str(), 1);
    cfg_read_default_ini_file();
    EXPECT_EQ(cfg_get_value("place"), "");
    EXPECT_EQ(cfg_get_ini_file_path_name(), places[3]);
}

TEST_F(CfgFile, OverridesApplyInOrder) {
    write_file("brenvox.ini", "a=main\nb=main\nc=main\n");
    write_file("more.ini", "b=more\nc=more\nd=more\n");
    setenv("APPENDED_BRENVOX_INI", "more.ini", 1);
    setenv("BRENVOX_INI_VARS", "c=inline", 1);
    setenv("BRENVOX_INI_DISABLED", "true", 1);
    cfg_read_ini_file();
    EXPECT_EQ(external_variables(), (VARIABLES{{"a", "main"}, {"b", "more"}, {"c", "inline"}}));
    EXPECT_EQ(cfg_get_value("d"), "more");
    EXPECT_STREQ(cfg_get_appended_envrionment_ini_file_path_name(), "more.ini");

    setenv("BRENVOX_INI_DISABLED", "1", 1);
    cfg_read_ini_file();
    EXPECT_EQ(cfg_get_value("a"), "");
    EXPECT_FALSE(cfg_ini_is_external("b"));
    EXPECT_TRUE(cfg_ini_is_external("c"));
}

TEST_F(CfgFile, ProjectFilesReplaceTheSearchedOnes) {
    write_file("brenvox.ini", "a=default\nonly_default=1\n");
    write_file("regtest.ini", "b=default\n");
    write_file("project/brenvox.ini", "a=project\nb=project\n");
    write_file("bare/regtest.ini", "b=bare\n");

    cfg_read_project_ini_file("project/top.prj", false);
    EXPECT_EQ(external_variables(), (VARIABLES{{"a", "project"}, {"b", "project"}}));
    cfg_read_project_ini_file("project/", true);
    EXPECT_EQ(cfg_get_value("b"), "default");
    cfg_read_project_ini_file("bare/", true);
    EXPECT_EQ(cfg_get_value("a") + " " + cfg_get_value("b"), "default bare");
    EXPECT_THAT(cfg_get_regtest_ini_file_path_name(), EndsWith("bare/regtest.ini"));
    EXPECT_INTERNAL_ERROR(cfg_read_project_ini_file(nullptr, false), "proj_dirpath != NULL");
}

}  // namespace
