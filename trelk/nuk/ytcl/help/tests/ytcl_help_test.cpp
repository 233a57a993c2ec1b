// Help from the files as they are installed. The sample shell's tests try files of their own.

#include "trelk/nuk/ytcl/help/ytcl_help.h"

#include "trelk/nuk/ytcl/help/ytcl_availability.h"
#include "trelk/nuk/ytcl/help/ytcl_help_files.h"
#include "trelk/nuk/ytcl/tests/ytcl_testing.h"
#include "trelk/nuk/ytcl/text/ytcl_text.h"

#include "testing/child_process.h"
#include "testing/files.h"

#include <cstdlib>

namespace {

using namespace ytcl_testing;
using testing::HasSubstr;
using testing::StartsWith;

TEST(Help, FindsPackagesCommandsPatternsAndTopics) {
    const std::pair<const char*, const char*> cases[] = {
        {"help Misc", "foreach_in_collection"},
        {"help checksum", "Usage: checksum"},
        {"help -pkg misc -cmd checksum -version 1.0", "Usage: checksum"},
        {"help -cmd check*", "Usage: checksum"},
        {"help *able_nat*", "Available commands:\n\tdisable_natural_bus_naming\n\tenable_natural_bus_naming\n"},
        {"help -tcl", "load_package"},
        {"help -halvorninfo", "stopwatch"},
    };
    for (const auto& [script, text] : cases) {
        EXPECT_THAT(eval(script), HasSubstr(text)) << script;
    }
    EXPECT_EQ(eval("help -search nothing"), "");
}

TEST(Help, SaysWhatIsMissing) {
    const std::pair<const char*, const char*> cases[] = {
        {"help nothing", "ERROR: Illegal Brenvox Tcl package or command: nothing. Specify"},
        {"help nothing -version 2", "ERROR: Illegal Brenvox Tcl package or command: nothing, version 2. Specify"},
        {"help -cmd nothing", "ERROR: Tcl command does not exist or is not supported by Brenvox Tcl help: nothing."},
        {"help -pkg misc -version 9", "ERROR: Tcl package \"::brenvox::misc\" version \"9\" does not exist or is"},
        {"help ../init/misc -cmd checksum", "ERROR: Illegal Brenvox Tcl package or command: ../init/misc."},
    };
    for (const auto& [script, text] : cases) {
        EXPECT_THAT(error_of(script), StartsWith(text)) << script;
    }
    EXPECT_EQ(eval("load_package misc"), "1.0");
    for (const char* const text : HOSTILE_TEXTS) {
        EXPECT_THAT(error_of(ytcl_make_list({"help", text})), HasSubstr(text));
    }
}

// A version that is no version is the user's error, in a process that goes on.
TEST(Help, RefusesMalformedVersions) {
    for (const std::string version : {"01", "00", "1.00", "99999999999", "1.99999999999", "1..0", "-1"}) {
        for (const std::string& script :
             {"help -version " + version + " misc", "help -pkg misc -version " + version,
              "help -cmd checksum -version " + version, "help checksum -version " + version,
              "help -pkg misc -cmd checksum -version " + version, "load_package misc -version " + version}) {
            const auto child = brenvox_testing::run_forked([&] {
                if (ytcl_tcl_eval(ytcl_get_interpreter(), "catch {" + script + "} reason", false) != TCL_OK) {
                    std::exit(3);  // catch itself failed
                }
                std::printf("%s %s", result().c_str(), Tcl_GetVar(ytcl_get_interpreter(), "reason", 0));
            });
            EXPECT_EQ(child.exit_code, 0) << script << "\n" << child.err;
            EXPECT_THAT(child.out, StartsWith("1 ERROR: ")) << script;
        }
    }
    EXPECT_THAT(eval("help -pkg misc -version 1.0"), HasSubstr("foreach_in_collection"));
}

TEST(Help, TellsALoadedPackageFromAKnownOne) {
    bool loaded = false;
    EXPECT_TRUE(ytcl_package_exists(nullptr, "MISC", &loaded));
    EXPECT_TRUE(loaded);
    eval("package forget ::brenvox::misc; package ifneeded ::brenvox::misc 1.0 {}");
    EXPECT_TRUE(ytcl_package_exists(nullptr, "misc", &loaded));
    EXPECT_FALSE(loaded);
    EXPECT_FALSE(ytcl_package_exists(nullptr, "msgcat"));
}

// Every program with an interpreter has the packages misc and help, whatever its name.
TEST(Help, TheEverydayPackagesBelongToEveryProgram) {
    for (const char* script : {"help -search zputs", "help -version 2.0 zputs", "help -search help"}) {
        ytcl_tcl_eval(ytcl_get_interpreter(), script, false);
        EXPECT_THAT(result(), testing::Not(HasSubstr("only available"))) << script;
    }
    EXPECT_THAT(eval("help zputs"), HasSubstr("Usage: zputs"));
    // A version is taken as load_package takes it.
    EXPECT_EQ(eval("load_package misc -version 1"), "1.0");
    EXPECT_THAT(eval("help misc -version 1"), HasSubstr("foreach_in_collection"));
    EXPECT_THAT(eval("help -cmd checksum -version 1"), HasSubstr("Usage: checksum"));
    EXPECT_THAT(error_of("help -pkg misc -version 1.x"), HasSubstr("version \"1.x\" does not exist"));
    // Values of options are no commands.
    EXPECT_THAT(eval("help *"), testing::AllOf(HasSubstr("\tchecksum\n"), testing::Not(HasSubstr("\tadler32\n")),
                                               testing::Not(HasSubstr("\tcrc32\n"))));
    EXPECT_THAT(eval("help -cmd load"), testing::Not(HasSubstr("no help options")));
}

TEST(Availability, ReadsOnlyCompleteLinesInsideTheSections) {
    brenvox_testing::write_file("a.exe_info",
                                "stray\n<commands>\r\nrun\r\n<executables>\nNUK_YTCL_HELP_TEST\n\nother\ncut off");
    std::list<std::string> executables{"left over"};
    bool found = false;
    bool here = false;
    EXPECT_TRUE(ytcl_read_availability_file("a.exe_info", &executables, "run", &found, &here));
    EXPECT_THAT(executables, testing::ElementsAre("NUK_YTCL_HELP_TEST", "other"));
    EXPECT_TRUE(found && here);
    EXPECT_TRUE(ytcl_read_availability_file("a.exe_info", &executables, "other", &found, nullptr));
    EXPECT_FALSE(found);
    EXPECT_FALSE(ytcl_read_availability_file(".", &executables, nullptr, nullptr, &here));
}

}  // namespace
