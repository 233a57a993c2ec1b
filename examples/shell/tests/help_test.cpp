// Help as the shell's user sees it, from the installed files and from files made for the purpose.

#include "examples/shell/tests/shell_fixture.h"

namespace {

using testing::HasSubstr;
using testing::StartsWith;

class ShellHelp : public SHELL_FIXTURE {
protected:
    void install_init(const std::string& name, const std::string& content) const {
        install("tcl/internal/init/" + name, content);
    }

    // A package that is known, but not loaded.
    void install_package(const std::string& name, const std::string& executables) const {
        install_init(name + ".pkg_info", "package ifneeded ::brenvox::" + name + " 1.2 {}");
        install_init(name + ".exe_info",
                     "<executables>\n" + executables + "</executables>\n<commands>\nroute\n</commands>\n");
        install_init(name + ".hlp",
                     "<<<<versions>>>>\n1.0\n1.2\n1.1\n<<<</versions>>>>\n"
                     "<<<<1.1>>>>\nolder\n<<<</1.1>>>>\n<<<<1.2>>>>\nnewest\n<<<</1.2>>>>\n");
    }
};

TEST_F(ShellHelp, EveryCommandExplainsItself) {
    // "load" hands its options to Tcl.
    EXPECT_EQ(output(R"(
        foreach package {misc help} {
            foreach command [read [open $brenvox(tclpath)auto_completion/$package.cmds]] {
                incr count
                foreach option {-h -help -long_help} {
                    set text [expr {$command eq "load" ? [help load] : [$command $option]}]
                    if {![string match "*Usage: $command *" $text]} {puts "$command $option"}
                }
            }
        }
        set count)"),
              "37\n");
}

TEST_F(ShellHelp, ListsThePackagesOfThisProgram) {
    install_package("router", "SHELL_EXAMPLE\n");
    install_package("foreign", "other\n");
    const std::string rule = std::string(75, '-') + '\n';
    const std::string short_rule = std::string(34, '-') + '\n';
    EXPECT_EQ(output("help"), rule + '\n' + short_rule + "Available Brenvox Tcl Packages:\n" + short_rule +
                                  "\n"
                                  "Loaded           Not Loaded\n"
                                  "---------------  -----------------\n"
                                  "::brenvox::help  ::brenvox::router\n"
                                  "::brenvox::misc                   \n"
                                  "                                  \n"
                                  "\n* Type \"help -tcl\"\n  to get an overview on Brenvox Tcl usages.\n"
                                  "\n* Type \"help <package name>\"\n  to view a list of Tcl commands available for\n"
                                  "  the specified Brenvox Tcl package.\n\n" +
                                  rule);
    EXPECT_EQ(output("help router -version 1.1\nhelp router"), "older\nnewest\n");
    EXPECT_EQ(output("help router -version 1"), "newest\n");  // the newest 1.x, as load_package takes it
}

TEST_F(ShellHelp, TellsWhereACommandCanBeFound) {
    install_package("one", "zeta\nalpha\n");
    install_package("two", "zeta\n");
    EXPECT_EQ(run("help route").err,
              "ERROR: Brenvox Tcl command \"route\" is only available for use in the following executables:"
              "\n\talpha\n\tzeta\n");
    EXPECT_EQ(run("package forget ::brenvox::two; load_package two").err,
              "ERROR: Brenvox Tcl package \"::brenvox::two\" is only available for use in the following executable:"
              "\n\tzeta\n");

    install_package("router", "shell_example\n");
    EXPECT_THAT(run("help -search route").err, HasSubstr("Please type \"load_package router\""));
    EXPECT_THAT(run("load_package router").err, StartsWith("ERROR: Tcl package \"::brenvox::router\" does not exist."));
}

TEST_F(ShellHelp, TheMarkupChoosesTheLines) {
    const std::string long_line(2000, 'x');
    install_init("help.cmds.hlp",
                 "<<<<0.9>>>>\n<help>\nold\n</help>\n<<<</0.9>>>>\n"
                 "<<<<1.0>>>>\r\n<other>\nother\n</other>\n<HELP>\r\n</help> \n<<tcl>>\n"
                 "<<<usage_only_section>>>\nusage\r\n<<</usage_only_section>>>\n"
                 "<<<quick_usage_only_section>>>\nquick\n<<</quick_usage_only_section>>>\n"
                 "<<<long_help_section>>>\n" +
                     long_line +
                     "\n<<</long_help_section>>>\n"
                     "<<<argument_help_section>>>\n<<tcl>>\ntopic\n<</tcl>>\nloose\n<<</argument_help_section>>>\n"
                     "unfinished");
    EXPECT_EQ(output("help -tcl"), "topic\n");
    EXPECT_EQ(output("help -h"), "quick\n");
    EXPECT_EQ(output("help -help"), "</help> \n<<tcl>>\nusage\nquick\n");
    EXPECT_EQ(output("help -long_help"), "</help> \n<<tcl>>\nusage\n" + long_line + '\n');
}

TEST_F(ShellHelp, TheModesChooseTheFile) {
    const auto help_file = [](const std::string& text) { return "<<<<1.0>>>>\n" + text + "\n<<<</1.0>>>>\nafter\n"; };
    install_init("misc.hlp", help_file("plain"));
    install_init("misc.advanced.hlp", help_file("advanced"));
    EXPECT_EQ(output("help misc", "zexe_internal_use=on"), "advanced\n");
    install("not_shipped/tcl/init/misc.hidden.hlp", help_file("hidden"));
    EXPECT_EQ(output("help misc"), "plain\n");
    EXPECT_EQ(output("help misc", "tcl_advanced_mode=on"), "advanced\n");
    EXPECT_EQ(output("help misc", "tcl_internal_mode=on"), "hidden\n");

    install_init("help.hlp", "");
    EXPECT_THAT(run("help -pkg help").err, StartsWith("ERROR: Tcl package does not exist"));
    EXPECT_THAT(output("help -pkg help", "tcl_internal_mode=on"), StartsWith("ERROR: Hidden Brenvox Tcl package"));
}

}  // namespace
