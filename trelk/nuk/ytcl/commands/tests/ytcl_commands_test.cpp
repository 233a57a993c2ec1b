#include <boost/algorithm/string/replace.hpp>
#include <cstdlib>

#include "testing/child_process.h"
#include "testing/files.h"
#include "testing/internal_error.h"
#include "testing/scoped_settings.h"
#include "trelk/nuk/cfg_ini/cfg_ini_reader.h"
#include "trelk/nuk/gen/gen_process.h"
#include "trelk/nuk/mem/tracking/mem_tracking.h"
#include "trelk/nuk/ver/ver_build.h"
#include "trelk/nuk/ytcl/interpreter/ytcl_shell_state.h"
#include "trelk/nuk/ytcl/tests/script_cases.h"
#include "trelk/nuk/ytcl/text/ytcl_bus_names.h"

namespace {

using namespace brenvox_testing;
using testing::AllOf;
using testing::HasSubstr;
using testing::MatchesRegex;
using testing::Not;
using testing::StartsWith;

// What a script writes in a process of its own, followed by its outcome in angle brackets.
CHILD_RESULT run_script(const std::string& script) {
    return run_forked([&] {
        const std::string outcome = outcome_of(script);
        outcome_of("flush stdout");
        std::printf("<%s>", outcome.c_str());
        std::fflush(stdout);
    });
}

TEST(YtclCommands, EveryCommandHasItsHelp) {
    std::istringstream names(read_file(staged_file("../common/tcl/auto_completion/misc.cmds")) +
                             "help\nset_dll_loading");
    int count = 0;
    for (std::string name; names >> name; ++count) {
        const std::string usage = "Usage: " + name + " ";
        EXPECT_THAT(outcome_of("help -cmd " + name), AllOf(StartsWith(usage), HasSubstr("Example:")));
        EXPECT_THAT(outcome_of(name + " -h"), MatchesRegex(usage + "[^\n]*\n"));
        EXPECT_THAT(outcome_of(name + " -help"),
                    AllOf(StartsWith(usage), HasSubstr("Shows the long"), Not(HasSubstr("Example:"))));
        EXPECT_THAT(outcome_of(name + " -long_help"), AllOf(StartsWith(usage), HasSubstr("Example:")));
    }
    EXPECT_EQ(count, 37);
}

TEST(YtclCommands, DefinitionsGuardTheArguments) {
    expect_outcomes({
        {"stopwatch",
         fails_with("At least one of the following options are required: -lap_time, -reset, -start\nUsage:")},
        {"stopwatch -s -r", fails_with("Options are mutually exclusive: -reset and -start.")},
        {"stopwatch -l", fails_with("Unknown option: -l\n")},
        {"sw_edition_is", fails_with("Following required options are missing: -veldan\n")},
        {"checksum a -input_file", fails_with("Unknown option: -input_file\n")},
        {"checksum -a CRC32 a",
         fails_with(
             "Illegal value for -algorithm option: CRC32. Specify one of the following values: crc32, adler32\n")},
        {"record_tcl_cmd -file x start", ""},
    });
}

TEST(YtclCommands, Evaluates) {
    expect_outcomes({
        {"zeval", ""},
        {"zeval set a {[expr 1 + 1]}", "2"},
        {"pb_eval -profile_bin work error $a", "failed: 2"},
        {"zexec {echo made > file}", ""},
        {"zexec {exit 3}", "failed: "},
        {"escape_brackets {a[$b]\"}", "a\\[$b\\]\""},
        {"ytcl_test_issue_tcl_error %s", "ERROR: %s\n"},
        {"ytcl_test_issue_tcl_result_error", "failed: "},
        {"zfault -qt_segfault", ""},
    });
    EXPECT_EQ(read_file("file"), "made\n");
}

TEST(YtclCommands, ZexitEndsTheInterpreterWithACode) {
    for (const auto& [options, code] : {std::pair{"", 0},
                                        {"-success -error", 3},
                                        {"-uae -stopped", 4},
                                        {"-internal_error -uae", 1},
                                        {"-internal_error", 2}}) {
        const auto child = run_forked([command = std::string("zexit ") + options + "; exit 9"] {
            outcome_of(command);
            std::exit(Tcl_InterpDeleted(ytcl_get_interpreter()) && ytcl_is_using_a_custom_exit_code()
                          ? ytcl_get_exit_code()
                          : 8);
        });
        EXPECT_EQ(child.exit_code, code) << options;
    }
}

TEST(YtclCommands, WritesForTheUserOrTheParent) {
    const std::string child = "set brenvox(ipc_mode) 1; ";
    const std::pair<std::string, std::string> cases[] = {
        {"zputs -nonewline {[a]}; zputs stdout b", "[a]b\n<>"},
        {"zputs a b c", "<failed: wrong # args: should be \"zputs ?-nonewline? ?channelId? string\">"},
        {child + "zputs -nonewline a; zputs stdout b nonewline", "echo_stdout a\necho_stdout b\n<>"},
        {child + "puts hello", "echo_stdout {hello\n}\n<>"},
        {child + "zputs -nonewline stderr {a b}", "echo_stdout {a b}\n<>"},
        {child + "zputs -nonewline", "echo_stdout {-nonewline\n}\n<>"},
        {child + "zputs -nonewline {}", "<>"},
        {child + "zputs nowhere a",
         "echo_stdout {can not find channel named \"nowhere\"}\n<failed: can not find channel named \"nowhere\">"},
        {"ipc_sh_mode_output_to_stdout a", "<>"},
        {"ytcl_test_generate_debug_messages -count 2x %s; msg_vdebug unseen", "Debug: YTCL: %s\nDebug: YTCL: %s\n<>"},
    };
    for (const auto& [script, output] : cases) {
        EXPECT_EQ(run_script(script).out, output) << script;
    }
    const bool was_ipc_sh = ytcl_is_ipc_sh_mode();
    ytcl_set_ipc_sh_mode(true);
    EXPECT_EQ(run_script("ipc_sh_mode_output_to_stdout %s").out, "%s\n<>");
    ytcl_set_ipc_sh_mode(was_ipc_sh);
}

// What tclsh writes to standard output for a script, followed by its outcome in angle brackets.
std::string tclsh_output(const std::string& script) {
    return output_of({"tclsh"}, {.input = "set code [catch {" + script +
                                          "} result]\nflush stdout\n"
                                          "puts -nonewline [expr {$code ? \"<failed: $result>\" : \"<$result>\"}]\n"});
}

// What a parent shows of its child's echo lines.
std::string shown_by_parent(const std::string& echo_lines) {
    return output_of({"tclsh"}, {.input = "proc echo_stdout {text} {puts -nonewline $text}\n" + echo_lines});
}

// Only the whole word -nonewline is the option, as for puts: a shorter one is the text or a channel.
TEST(YtclCommands, WritesAsPutsDoes) {
    for (const std::string words : {"-n", "-no", "-non", "-nonewline", "-nonewline a", "-nonewline -n", "-n a",
                                    "-non a", "-nonewline stdout a", "stdout -nonewline b", "stdout b nonewline",
                                    "stdout -n", "{}", "-x", "--", "a b c", "-nonewline stdout a b"}) {
        std::string expected = tclsh_output("puts " + words);
        std::string output = run_script("zputs " + words).out;
        boost::replace_all(output, "zputs", "puts");
        EXPECT_EQ(output, expected) << words;

        output = run_script("set brenvox(ipc_mode) 1; zputs " + words).out;
        boost::replace_all(output, "zputs", "puts");
        const size_t outcome = output.rfind('<');
        ASSERT_NE(outcome, std::string::npos) << words;
        if (const size_t failure = expected.rfind("<failed: "); failure != std::string::npos) {
            // A child hands the error's text to its parent as well.
            expected.insert(failure, expected.substr(failure + 9, expected.size() - failure - 10));
        }
        EXPECT_EQ(shown_by_parent(output.substr(0, outcome)) + output.substr(outcome), expected) << "child: " << words;
    }
}

// The message library lies above this one, so its commands are played by procedures that return their arguments.
constexpr char MESSAGE_COMMANDS[] = R"(
    proc msg_tcl_post_message {display message} {return $message}
    proc msg_tcl_get_message_count {args} {return $args}
    proc msg_tcl_post_message_handle {args} {
        if {[llength [lindex $args 3]] > 10} {error too_many_args}
        if {[lindex $args 2] eq "BAD"} {error illegal_handle}
        return $args
    })";

TEST(YtclCommands, DescribesMessages) {
    outcome_of(MESSAGE_COMMANDS);
    expect_outcomes({
        {"post_message hi", MatchesRegex(R"(Info 0 \{\} hi 0 0 0 0 hi 0 0 0 0 0 [0-9]{13} \{\})")},
        {"lrange [post_message -type CRITICAL_warning -help_id 7 -raw_args r -raw_text t -file a.v -line 12 hi] 0 8",
         "Warning 7 r hi 0 {{0 a.v 0 {Text a.v 12 0 0 0}}} 1 0 t"},
        {"lrange [lindex [post_message -type error -submsgs {one {t o}} hi] 4 1] 0 8",
         "Error 0 {} {t o} 0 0 0 0 {t o}"},
        {"lindex [post_message -submsgs \\{ hi] 4", "0"},
        {"post_message -type bogus hi", fails_with("ERROR: Illegal message type: bogus. Specify \"info\"")},
        {"post_message -handle FOO -type warning -args a {b c}", "Warning 0 FOO {a {b c}}"},
        {"post_message -handle FOO -args 1 2 3 4 5 6 7 8 9 10 11", fails_with("ERROR: You specified 11 arguments")},
        {"post_message -handle BAD", fails_with("ERROR: Error(s) found while processing handle: BAD.")},
        {"get_message_count -type extra_info", "0 {Extra Info}"},
        {"get_message_count -type {}", fails_with("ERROR: Illegal message type")},
    });
}

TEST(YtclCommands, HostileTextsStayTexts) {
    outcome_of(MESSAGE_COMMANDS);
    for (const char* text : ytcl_testing::HOSTILE_TEXTS) {
        SCOPED_TRACE(text);
        Tcl_SetVar(ytcl_get_interpreter(), "t", text, 0);
        expect_outcomes({
            {"lindex [post_message $t] 3", text},
            {"lindex [post_message -submsgs [list $t] x] 4 0 3", text},
            {"lindex [post_message -file $t x] 5 0 3 1", text},
            {"lindex [post_message -file f -line $t x] 5 0 3 2", text},
            {"lindex [post_message -handle $t] 2", text},
            {"lindex [post_message -handle H -args $t] 3 0", text},
            {"load_package $t", fails_with("ERROR: Tcl package")},
            {"load_package misc -version $t", fails_with("ERROR: Tcl package \"::brenvox::misc\" version")},
            {"info exists ::pwned", "0"},
        });
    }
}

TEST(YtclCommands, TellsFactsAndSettings) {
    const brenvox_testing::SCOPED_SETTINGS settings{"known_switch"};
    cfg_set_off("known_switch");
    const std::string log_name = mem_get_tbb_exe_string();
    expect_outcomes({
        {"list [cfg_is_on unset_switch] [cfg_is_on unset_switch -2] [cfg_is_on known_switch 1]", "0 1 0"},
        {"get_environment_info -num_logical_processors",
         std::to_string(std::stoi(output_of({"getconf", "_NPROCESSORS_ONLN"})))},
        {"get_environment_info -operating_system", HasSubstr("Linux")},
        {"list [get_environment_info -sse_support 99] [get_environment_info -cache_size 99]", "0 0"},
        {"get_brenvox_legal_string -build", ver_get_build_number()},
        {"get_brenvox_legal_string -product", "Brenvox"},
        {"sw_edition_is -v", "1"},
        {"stopwatch -lap_time", "0.000s"},
        {"stopwatch -start; after 20; expr {[stopwatch -lap_time -number_format] >= 0.019}", "1"},
        {"stopwatch -reset; stopwatch -lap_time", "0.000s"},
        {"set_process_log_suffix a; set_process_log_suffix b", ""},
    });
    EXPECT_EQ(mem_get_tbb_exe_string(), log_name + "_a_b");
}

TEST(YtclCommands, SwitchesNaturalBusNaming) {
    for (const auto& [script, natural] : {std::pair{"disable_natural_bus_naming", false},
                                          {"set_brenvox_array -key NATURAL_BUS_NAMING 1", false},
                                          {"enable_natural_bus_naming", true}}) {
        EXPECT_EQ(outcome_of(script), "");
        EXPECT_EQ(ytcl_tcl_stringmatch_for_bus("d[3]", "d[*]", true), natural) << script;
    }
}

TEST(YtclCommands, LoadsAndCompletes) {
    expect_outcomes({
        {"load nuk_ytcl Misc; cfg_is_on unset_switch", "0"},
        {"load {} Help", ""},
        {"load no_such", fails_with("ERROR: Can't load library: libno_such.so. The operating system reports")},
        {"load ./plain.so", fails_with("couldn't load file \"./plain.so\"")},
        {"load", fails_with("wrong # args")},
        {"load_package ::brenvox::misc -version 1.0", "1.0"},
        {"load_package {}", fails_with("ERROR: Tcl package \"\" does not exist.")},
        {"get_complete_cmds -most_common forea", "foreach_in_collection\n"},
        {"get_complete_cmds zex", "zexec zexit\n"},
        {"lrange [get_complete_cmds {}] 20 end", "..."},
    });
    EXPECT_FALSE(gen_is_ytcl_load());
}

TEST(YtclCommands, RaisesFaultsOnRequest) {
    EXPECT_INTERNAL_ERROR(outcome_of("ytcl_test_issue_internal_error {boom %s}"), "boom %s");
    for (const char* option : {"-error_null", "-over_malloc"}) {
        const auto child = run_script(std::string("zfault ") + option);
        EXPECT_NE(child.exit_code, 0) << option;
        EXPECT_THAT(child.out, Not(HasSubstr("<>")));
    }
    EXPECT_EXIT([]() noexcept { outcome_of("zfault -std_segfault"); }(), testing::ExitedWithCode(2), "");
}

}  // namespace
