// The shell itself, and how its interpreter is set up from the installation.

#include "examples/shell/tests/shell_fixture.h"
#include "testing/files.h"
#include "testing/full_disk.h"

namespace {

using namespace brenvox_testing;
using testing::HasSubstr;
using Shell = SHELL_FIXTURE;

TEST_F(Shell, RunsAScriptAndTellsHowItEnded) {
    const struct {
        const char* script;
        int exit_code;
        const char* out;
        const char* err;
    } cases[] = {
        {"puts -nonewline [lindex $argv 0]", 0, "a b", ""},
        {"puts one; error broken; puts two", 1, "one\n", "broken\n    while executing"},
        {"zexit -stopped; puts late", 4, "", ""},
        {"puts -nonewline bye; exit 7", 7, "bye", ""},
    };
    for (const auto& [script, exit_code, out, err] : cases) {
        write_file("script.tcl", script);
        const CHILD_RESULT result = run_child({m_shell, "script.tcl", "a b"});
        EXPECT_EQ(result.exit_code, exit_code) << script;
        EXPECT_EQ(result.out, out);
        EXPECT_THAT(result.err, testing::StartsWith(err));
    }
}

// argv0, argv and argc as tclsh sets them, for a script and for standard input.
TEST_F(Shell, SetsItsArgumentsAsTclshDoes) {
    constexpr char SHOW[] = "puts $argv0; puts $argv; puts $argc";
    write_file("script.tcl", SHOW);
    const std::string tclsh = "/usr/bin/tclsh";
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"script.tcl", "a b", "c"}, {"script.tcl"}, {}, {"-", "a"}, {"--", "x"}, {"-x"}}) {
        const std::string input = arguments.empty() || arguments[0] != "script.tcl" ? SHOW : "";
        std::vector<std::string> command = {tclsh};
        command.insert(command.end(), arguments.begin(), arguments.end());
        std::string expected = output_of(command, {.input = input});
        if (expected.starts_with(tclsh)) {
            expected.replace(0, tclsh.size(), m_shell);
        }
        command[0] = m_shell;
        const CHILD_RESULT result = run_child(command, {.input = input});
        EXPECT_EQ(result.exit_code, 0) << result.err;
        EXPECT_EQ(result.out, expected) << testing::PrintToString(arguments);
    }
}

TEST_F(Shell, ShowsItsUsage) {
    for (const char* option : {"--help", "-h"}) {
        const CHILD_RESULT result = run_child({m_shell, option});
        EXPECT_EQ(result.exit_code, 0) << option;
        EXPECT_THAT(result.out, testing::StartsWith("Usage: shell_example [script [argument...]]\n")) << option;
        EXPECT_EQ(result.err, "");
    }
}

// A result that the shell cannot write is an error.
TEST_F(Shell, SaysWhenAResultCannotBeWritten) {
    const CHILD_RESULT result = run_forked([&] {
        const FULL_DISK disk(100);
        const CHILD_RESULT shell = run("string repeat x 200\nset a 1");
        std::fputs(shell.err.c_str(), stdout);
        std::exit(shell.exit_code);
    });
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_THAT(result.out, testing::StartsWith("shell_example: cannot write a result: File too large\n"));

    const CHILD_RESULT normal = run("string repeat x 200\nset a 1");
    EXPECT_EQ(normal.exit_code, 0);
    EXPECT_EQ(normal.out, std::string(200, 'x') + "\n1\n");
}

TEST_F(Shell, ReadsWholeCommandsFromItsInput) {
    const CHILD_RESULT result = run("list {a\nb}\nerror broken\nputs on\nlist {");
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_EQ(result.out, "{a\nb}\non\n");
    EXPECT_EQ(result.err, "broken\nmissing close-brace\n");
}

TEST_F(Shell, PostsMessages) {
    EXPECT_THAT(output("post_message -type warning {mind the gap}"), HasSubstr("Warning: mind the gap"));
}

TEST_F(Shell, KnowsItsInstallation) {
    EXPECT_EQ(output("foreach key {nameofexecutable brenvox_rootpath tclpath ip_rootpath} {puts $brenvox($key)}\n"
                     "lsort $brenvox(available_packages)\n"
                     "info nameofexecutable\n"
                     "lindex $auto_path end\n"
                     "lmap directory $auto_path {if {[file exists $directory]} continue}"),
              "shell_example\n" + m_root + '\n' + m_root + "common/tcl/\n\n::brenvox::help ::brenvox::misc\n" +
                  m_shell + '\n' + m_root + "common/tcl/packages\n");
    EXPECT_EQ(output("list $brenvox(internal_use) $brenvox(advanced_use)", "tcl_internal_mode=on"), "1 0\n");
}

TEST_F(Shell, FindsTclsOwnPackagesAndCommandsByPattern) {
    EXPECT_THAT(output("package require msgcat\nputs [msgcat::mc word]\nhelp *ab*"),
                testing::MatchesRegex("[0-9.]+\nword\nAvailable commands:\n"
                                      "\tdisable_natural_bus_naming\n\tenable_natural_bus_naming\n"));
}

TEST_F(Shell, SourcesPackageInformationByNameAndThenItsOwnScript) {
    install("tcl/internal/init/z.pkg_info", "puts z");
    install("tcl/internal/init/a.pkg_info", "puts a");
    install("tcl/internal/shell_example.tcl", "puts own; error ignored");
    EXPECT_EQ(output(""), "a\nz\nown\n");

    install("tcl/internal/init/b.pkg_info", "error broken");
    const CHILD_RESULT result = run("");
    EXPECT_EQ(result.exit_code, 2);
    EXPECT_EQ(result.out.find("\nz\n"), std::string::npos);
    EXPECT_THAT(result.out, HasSubstr("Error found while sourcing: " + m_root + "common/tcl/internal/init/b.pkg_info"));
}

TEST_F(Shell, AChildsOutputIsEchoedByItsParent) {
    const std::string echoes = output("set_brenvox_array -key ipc_mode 1\nputs {a [b}\nputs -nonewline c");
    EXPECT_THAT(echoes, testing::StartsWith("echo_stdout "));
    EXPECT_EQ(output(echoes), "a [b\nc");
}

TEST_F(Shell, TracesCommandsOnRequest) {
    const std::string trace = run("error x", "debug_msg=on;ytcl_show_commands=on;ytcl_debug_tcl_errors=on").out;
    EXPECT_THAT(trace, HasSubstr("Creating YTCL interpreter"));
    EXPECT_THAT(trace, HasSubstr("Evaluating command: [error x\n]"));
    EXPECT_THAT(trace, HasSubstr("Tcl command 'error x\n' returned error: x"));
}

TEST_F(Shell, StartsTkEitherWay) {
    const CHILD_PROCESS server({"Xvfb", "-displayfd", "1", "-nolisten", "tcp", "-noreset"});
    ASSERT_TRUE(server.wait_for_output("\n")) << server.err();
    const std::string display = ':' + server.out().substr(0, server.out().find('\n'));
    const auto window_after = [&](const std::string& start) {
        return output_of(
            {m_shell}, {.environment = {{"DISPLAY", display}}, .input = start + "; list [winfo name .] [wm state .]"});
    };
    EXPECT_EQ(window_after("init_tk"), "Brenvox_tk withdrawn\n");
    EXPECT_THAT(window_after("package require Tk"), HasSubstr("normal"));
}

}  // namespace
