#include "testing/internal_error.h"
#include "trelk/nuk/ytcl/packages/ytcl_package_loading.h"
#include "trelk/nuk/ytcl/packages/ytcl_registry.h"
#include "trelk/nuk/ytcl/packages/ytcl_versions.h"
#include "trelk/nuk/ytcl/tests/ytcl_testing.h"

namespace {

using namespace ytcl_testing;
using testing::StartsWith;

YTCL_CALLBACK g_old_commands[] = {{answer_cmd<1>, "answer"}, {answer_cmd<1>, "old_only"}, {}};
YTCL_CALLBACK g_new_commands[] = {{answer_cmd<2>, "answer"}, {nullptr, ""}};

void set_up(const char* package, const char* version, YTCL_CALLBACK* table) {
    ytcl_get_interpreter();
    ytcl_begin_package_setup(package, version, nullptr, nullptr, false);
    ytcl_register_callbacks(table);
    ytcl_end_package_setup();
}

void record_library(const char* package, const char* version, const char* library, const char* prefix) {
    ytcl_begin_package_setup(package, version, library, prefix, true);
    ytcl_end_package_setup();
}

TEST(Registry, ASecondSetUpReplacesThePackagesCommands) {
    set_up("Demo", nullptr, g_old_commands);
    set_up("::BRENVOX::demo", nullptr, g_new_commands);
    ytcl_add_command("outside");
    EXPECT_EQ(eval("list [answer] [info commands old_only]"), "2 {}");
    EXPECT_STREQ(ytcl_get_command_package("answer"), "demo");
    EXPECT_STREQ(ytcl_get_command_package("outside"), "");
}

TEST(Registry, UnregisteringRemovesTheCommandsAndThePackage) {
    const char* const package = "::brenvox::a; set ::pwned 1";
    set_up(package, "1.0", g_old_commands);
    Tcl_PkgProvideEx(ytcl_get_interpreter(), package, "1.0", nullptr);
    ytcl_begin_package_setup(package, "1.0", nullptr, nullptr, false);
    ytcl_unregister_package(ytcl_get_interpreter());
    ytcl_end_package_setup();
    EXPECT_EQ(eval("list [info commands answer] [lsearch [package names] *pwned*] [info exists pwned]"), "{} -1 0");
}

TEST(Versions, CompareNumberByNumber) {
    const struct {
        const char* first;
        const char* second;
        bool major_only;
        int order;
    } cases[] = {{"1.10", "1.9", false, 1}, {"1", "1.0.0", false, 0},  {"1.0", "1.0.1", false, -1},
                 {"2.1", "2.0", true, 0},   {nullptr, "1", false, -1}, {"1.A", "1.a", false, 0}};
    for (const auto& [first, second, major_only, order] : cases) {
        EXPECT_EQ(ytcl_compare_versions(first, second, major_only), order) << second;
    }
    for (const char* const version : {"", "1.a", "01", "+1", "-1", "1.", "1. 2", "99999999999"}) {
        EXPECT_FALSE(ytcl_is_valid_version(version)) << version;
    }
    EXPECT_TRUE(ytcl_is_valid_version("2.10.0"));
    EXPECT_INTERNAL_ERROR(ytcl_compare_versions("1.a", "1.0", false), "Invalid version number: 1.a");
}

TEST(Loading, ANewerVersionServesOnlyWithinItsMajorNumber) {
    set_up("help", "1.5", g_old_commands);
    set_up("help", "2.2", g_new_commands);
    EXPECT_EQ(ytcl_package_require(nullptr, "help", "2.0", true, false), TCL_OK);
    EXPECT_EQ(result(), "2.2");
    EXPECT_EQ(eval("answer"), "2");

    EXPECT_EQ(ytcl_package_require(nullptr, "help", "1.5", true, false), TCL_OK);
    EXPECT_EQ(eval("list [answer] [load_package help]"), "1 1.5");

    EXPECT_EQ(ytcl_package_require(nullptr, "help", "3.0", true, false), TCL_ERROR);
    EXPECT_THAT(result(), StartsWith("ERROR: Tcl package \"::brenvox::help\" version \"3.0\" does not exist."));
}

TEST(Loading, UsesTheRecordedLibrary) {
    ytcl_get_interpreter();
    record_library("::brenvox::sample", "0.9", "no_such_library", "sample");
    record_library("::brenvox::sample", "1.0", "ytcl_sample_package", "sample");
    record_library("::brenvox::sample", "0.8", "ytcl_sample_package", "no_such_prefix");
    for (const char* const version : {"0.9", "0.8"}) {
        EXPECT_EQ(ytcl_package_require(nullptr, "sample", version, true, true), TCL_ERROR);
        EXPECT_THAT(result(), StartsWith("ERROR: Tcl package \"::brenvox::sample\" version"));
    }
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(ytcl_package_require(nullptr, "Sample", nullptr, true, true), TCL_OK) << result();
        eval("sample");
    }
}

TEST(Loading, FindsTclsOwnPackages) {
    EXPECT_EQ(ytcl_package_require(nullptr, "msgcat", "1.0", false, false), TCL_OK);
    EXPECT_EQ(eval("msgcat::mc word"), "word");
}

TEST(Loading, NamesAndVersionsAreNeitherScriptsNorPaths) {
    for (const char* const text : HOSTILE_TEXTS) {
        EXPECT_EQ(ytcl_package_require(nullptr, text, nullptr, false, false), TCL_ERROR) << text;
        EXPECT_EQ(ytcl_package_require(nullptr, text, nullptr, true, true), TCL_ERROR) << text;
        EXPECT_EQ(ytcl_package_require(nullptr, "msgcat", text, false, false), TCL_ERROR) << text;
    }
    EXPECT_EQ(ytcl_package_require(nullptr, "../msg_puts", nullptr, true, true), TCL_ERROR);
    EXPECT_THAT(result(), StartsWith("ERROR: Tcl package \"::brenvox::../msg_puts\" does not exist."));
    EXPECT_EQ(eval("info exists ::pwned"), "0");
}

TEST(Loading, TheDynamicFlagFollowsTheLastCall) {
    eval("set_dll_loading -dynamic; set_dll_loading -h");
    EXPECT_TRUE(ytcl_is_dynamically_loading());
    eval("set_dll_loading");
    EXPECT_FALSE(ytcl_is_dynamically_loading());
}

}  // namespace
