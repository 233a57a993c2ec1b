#include <gmock/gmock.h>
#include <sys/stat.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>

#include "testing/child_process.h"
#include "testing/files.h"
#include "testing/full_disk.h"
#include "testing/internal_error.h"
#include "testing/saved_environment.h"
#include "trelk/nuk/cfg_ini/cfg_ini_reader.h"
#include "trelk/nuk/cfg_ini/cfg_user_ini_reader.h"
#include "trelk/nuk/gen/paths/gen_path.h"
#include "trelk/nuk/ver/ver_build.h"
#include "trelk/nuk/ver/ver_versions.h"

namespace {

using namespace brenvox_testing;
namespace fs = std::filesystem;

constexpr char FILE_NAME[] = "brenvox2.ini";

static_assert(COMMAND_LINE_INTERNAL_ERROR_MESSAGE_COLOR == 11 && TOV_COMPILATION_MODE_23_4 == 120);

std::string section(const std::string& base, const std::string& version = ver_get_version()) {
    return "[" + base + " " + version + "_veldan]\n";
}

std::string earlier_release(size_t steps) {
    return *(std::ranges::find(ver_get_all_versions(), ver_get_version()) + steps);
}

// Each test loads the preferences of its own directory, and drops them when it ends, so that the next test loads its
// own again.
class CfgUserIni : public testing::Test {
    void SetUp() override { setenv("BRENVOX2_INI", fs::current_path().c_str(), 1); }
    void TearDown() override {
        cfg_write_and_close_user_ini_file();
        cfg_close_ini_file();  // and the settings that the store's messages looked up
    }

    SAVED_ENVIRONMENT m_environment;
};

TEST_F(CfgUserIni, DefaultsAndAllowedValues) {
    EXPECT_TRUE(cfg_user_ini_is_on(SHOW_MESSAGE_ID, false));
    EXPECT_TRUE(cfg_user_ini_is_on(PROXY_ENABLED, true));
    EXPECT_EQ(cfg_get_user_ini_int_value(DRELM_OVERWRITE_START_UP_DELAY_US), 20000);
    EXPECT_TRUE(cfg_does_ini_variable_have_value(HDL_PREFERENCE, true));
    EXPECT_FALSE(cfg_does_ini_variable_have_value(HDL_PREFERENCE, false));

    EXPECT_TRUE(cfg_set_user_ini_value("hdl_preference", "vhdl"));
    EXPECT_FALSE(cfg_set_user_ini_value(HDL_PREFERENCE, "Esperanto"));
    EXPECT_EQ(cfg_get_user_ini_value(HDL_PREFERENCE), "vhdl");
    EXPECT_FALSE(cfg_set_user_ini_int_value(SHOW_MESSAGE_ID, 1));
    EXPECT_FALSE(cfg_set_user_ini_value("NO_SUCH_KEY", "on"));
    EXPECT_FALSE(cfg_set_user_ini_value(WEB_BROWSER, "x\nPROXY_ENABLED = on"));
    EXPECT_EQ(cfg_get_user_ini_registry_branch_string(MURMEX_FAE_NAME), "Brenvox Murmex");
    EXPECT_INTERNAL_ERROR(cfg_get_user_ini_value(nullptr), "name != NULL");
    EXPECT_INTERNAL_ERROR(cfg_set_user_ini_value(WEB_BROWSER, nullptr), "value != NULL");
}

TEST_F(CfgUserIni, LineRules) {
    write_file(FILE_NAME, "USE_64BIT = on\njunk " + section("General") +
                              "  recent_projects\t= \" a \" \r\n"
                              "RECENT_PROJECTS = second\n"
                              "[unclosed\n"
                              "beep when process done=true\n"
                              "USER_IP_SEARCH_PATHS = \"\"");
    EXPECT_EQ(cfg_get_user_ini_value(USE_64BIT), "");
    EXPECT_EQ(gen_get_user_ip_search_paths(), "\"\"");
    EXPECT_EQ(cfg_get_user_ini_value(RECENT_PROJECTS), "a");
    EXPECT_EQ(cfg_get_user_ini_value(SOUND_WHEN_PROCESS_DONE), "true");
    EXPECT_FALSE(cfg_user_ini_is_on(SOUND_WHEN_PROCESS_DONE, false));
}

TEST_F(CfgUserIni, AByteOrderMarkHidesNoSection) {
    write_file(FILE_NAME, "\xEF\xBB\xBF" + section("General") + "USE_64BIT = on\n");
    EXPECT_EQ(cfg_get_user_ini_value(USE_64BIT), "on");
}

TEST_F(CfgUserIni, MigratesFromTheNewestEarlierReleaseUntilItHasASection) {
    write_file(FILE_NAME, "[General]\nUSE_64BIT = on\nRECENT_PROJECTS = old\n" +
                              section("General", earlier_release(2)) + "USER_LIBRARIES = older\n" +
                              section("General", earlier_release(1)) + "USER_LIBRARIES = newer\n");
    EXPECT_EQ(cfg_get_user_ini_value(USE_64BIT), "on");
    EXPECT_EQ(gen_get_user_library_paths(), "newer");
    ASSERT_TRUE(cfg_write_and_close_user_ini_file());

    const std::string text = read_file(FILE_NAME);
    EXPECT_THAT(text, testing::HasSubstr("\n\n" + section("General") + "USE_64BIT = on\nUSER_LIBRARIES = newer\n"));
    EXPECT_THAT(text, testing::HasSubstr("USER_LIBRARIES = older\n"));
    EXPECT_EQ(cfg_get_user_ini_value(RECENT_PROJECTS), "");
}

TEST_F(CfgUserIni, AClearedValueDoesNotComeBackFromAnEarlierRelease) {
    // The sections of this release are left with no values, but they are still there.
    const std::string earlier_values = section("Cloud", earlier_release(1)) + "CLOUD_TOKEN = old\n\n" +
                                       section("Messages", earlier_release(1)) + "SHOW_MESSAGE_ID = off\n";
    write_file(FILE_NAME, earlier_values + section("Cloud") + "CLOUD_TOKEN = new\n" + section("Messages"));
    ASSERT_TRUE(cfg_set_user_ini_value(CLOUD_TOKEN, ""));
    ASSERT_TRUE(cfg_write_and_close_user_ini_file());
    EXPECT_EQ(cfg_get_user_ini_value(CLOUD_TOKEN), "");
    EXPECT_EQ(cfg_get_user_ini_value(SHOW_MESSAGE_ID), "on");
    EXPECT_EQ(read_file(FILE_NAME), "\n" + earlier_values + "\n" + section("Cloud") + "\n" + section("Messages"));
}

TEST_F(CfgUserIni, AwkwardValuesSurviveAWrite) {
    const std::pair<CFG_USER_INI_ENUMS, const char*> values[] = {
        {FELDOR_EXTERNAL_TEXT_EDITOR_CLO, "\"my editor\" \"file\""},
        {PROXY_SETTINGS, "[::1]:8080"},
        {WEB_BROWSER, "browse --tab=new ; # x"},
        {CLOUD_TOKEN, ""},
    };
    for (const auto& [key, value] : values) {
        ASSERT_TRUE(cfg_set_user_ini_value(key, value));
    }
    ASSERT_TRUE(cfg_write_and_close_user_ini_file());
    for (const auto& [key, value] : values) {
        EXPECT_EQ(cfg_get_user_ini_value(key), value);
    }
    EXPECT_EQ(output_of({"python3", "-c",
                         "import configparser; p = configparser.ConfigParser(); p.read('brenvox2.ini');"
                         "print([len(p[s]) for s in p.sections()], p[p.sections()[0]]['PROXY_SETTINGS'])"}),
              "[2, 1] [::1]:8080\n");
}

TEST_F(CfgUserIni, SectionsOfOtherToolsSurviveAWrite) {
    // Together the two section names and keys spell the same text, which must not make them one entry.
    write_file(FILE_NAME, "[Tool]\nAB = 1\n[ToolA]\nB = 2\n");
    ASSERT_TRUE(cfg_set_user_ini_on(PROXY_ENABLED));
    ASSERT_TRUE(cfg_write_and_close_user_ini_file());
    EXPECT_EQ(output_of({"python3", "-c",
                         "import configparser; p = configparser.ConfigParser(); p.read('brenvox2.ini');"
                         "print(p['Tool']['AB'], p['ToolA']['B'])"}),
              "1 2\n");
}

TEST_F(CfgUserIni, WritesThroughALinkForTheOwnerOnly) {
    write_file("elsewhere/real.ini", "");
    fs::create_symlink("elsewhere/real.ini", FILE_NAME);
    cfg_set_user_ini_value(CLOUD_TOKEN, "secret");
    ASSERT_TRUE(cfg_write_user_ini_file());
    EXPECT_EQ(read_file("elsewhere/real.ini"), "\n" + section("Cloud") + "CLOUD_TOKEN = secret\n");
    EXPECT_EQ(fs::status(FILE_NAME).permissions(), fs::perms::owner_read | fs::perms::owner_write);
}

// Preferences that are a pipe, with or without a reader, or a device, are neither waited for nor written: they hold
// credentials.
TEST_F(CfgUserIni, APipeOrADeviceInThePlaceOfThePreferencesIsRefusedAtOnce) {
    ASSERT_EQ(mkfifo(FILE_NAME, 0600), 0);
    const CHILD_RESULT pipe = run_forked(
        [] {
            cfg_set_user_ini_value(CLOUD_TOKEN, "secret");
            std::printf("%d", cfg_write_and_close_user_ini_file() ? 1 : 0);
        },
        {.time_limit = std::chrono::seconds(10)});
    EXPECT_EQ(pipe.out, "0");
    fs::remove(FILE_NAME);
    fs::create_symlink("/dev/null", FILE_NAME);
    cfg_set_user_ini_value(CLOUD_TOKEN, "secret");
    EXPECT_FALSE(cfg_write_and_close_user_ini_file());
    EXPECT_TRUE(fs::is_symlink(FILE_NAME));
}

TEST_F(CfgUserIni, AFailedWriteLeavesTheOldFile) {
    const std::string old_text = section("General") + "USE_64BIT = on\n";
    write_file(FILE_NAME, old_text);
    cfg_set_user_ini_value(RECENT_PROJECTS, std::string(10'000, 'x').c_str());

    const CHILD_RESULT full_disk = run_forked([] {
        const FULL_DISK disk(1000);
        std::_Exit(cfg_write_user_ini_file() ? 1 : 0);
    });
    EXPECT_EQ(full_disk.exit_code, 0);
    fs::permissions(FILE_NAME, fs::perms::owner_read);
    EXPECT_FALSE(cfg_write_user_ini_file());
    EXPECT_EQ(read_file(FILE_NAME), old_text);
    EXPECT_THAT(list_directory("."), testing::ElementsAre(FILE_NAME));
}

TEST_F(CfgUserIni, AFileThatCouldNotBeReadIsNotReplaced) {
    fs::create_directory(FILE_NAME);  // unreadable even for root
    cfg_set_user_ini_on(PROXY_ENABLED);
    fs::remove(FILE_NAME);
    write_file(FILE_NAME, "precious");
    EXPECT_FALSE(cfg_write_and_close_user_ini_file());
    EXPECT_EQ(read_file(FILE_NAME), "precious");
}

}  // namespace
