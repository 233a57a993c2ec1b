#include <gmock/gmock.h>
#include <pty.h>
#include <unistd.h>

#include <cstdio>

#include "testing/child_process.h"
#include "testing/files.h"
#include "testing/fresh_process.h"
#include "testing/internal_error.h"
#include "testing/wait_until.h"
#include "trelk/nuk/cfg_ini/cfg_ini_reader.h"
#include "trelk/nuk/cfg_ini/cfg_user_ini_reader.h"
#include "trelk/nuk/gen/paths/gen_project.h"
#include "trelk/nuk/msg/debug/msg_d.h"
#include "trelk/nuk/msg/display/msg_display_spy.h"
#include "trelk/nuk/msg/message/msg_prompt.h"
#include "trelk/nuk/msg/report/tests/sample_messages.h"

namespace {

using namespace brenvox_testing;
using namespace sample;

void show(const MESSAGE& msg) {
    MSG_DISPLAY().post_display(msg.get(), 0);
}

std::string printed_by(const std::function<void()>& body) {
    return run_forked([&] {
               body();
               std::fflush(stdout);
           })
        .out;
}

// What the body prints when standard output is a terminal, which ends its lines with "\r\n".
std::string shown_on_terminal(const std::function<void()>& body) {
    int screen = -1;
    int terminal = -1;
    EXPECT_EQ(openpty(&screen, &terminal, nullptr, nullptr, nullptr), 0);
    printed_by([&] {
        dup2(terminal, STDOUT_FILENO);
        body();
    });
    close(terminal);
    std::string text;
    for (char c = 0; read(screen, &c, 1) == 1;) {
        text += c;
    }
    close(screen);
    return text;
}

TEST(Display, IndentsTreesAndHidesSuppressedAndEmptyBranches) {
    const MESSAGE msg =
        tree(error(1, "top"), tree(warning(2, "100%s"), at_line(warning(3, "deep"), 7)),
             tree(suppressed(warning(4, "hidden")), warning(5, "below")), tree(warning(6, ""), warning(7, "below")));
    EXPECT_EQ(printed_by([&] { show(msg); }),
              "Error (1): top\n    Warning (2): 100%s\n        Warning (3): deep File: a.v Line: 7\n");
}

// The colours are read once, at the first coloured line; the inter-process mode has no way back.
TEST(Display, ColorsEachTypeOnATerminalUntilColorsAreTurnedOff) {
    if (ran_in_fresh_process()) {
        return;
    }
    cfg_set_user_ini_value(COMMAND_LINE_EXTRA_INFORMATION_MESSAGE_COLOR, "Blue");
    cfg_set_value("LIB_DEBUG_MSG_COLOR", "yellow");
    const std::string screen = shown_on_terminal([] {
        for (int type = 0; type < MSG_TYPE_INVALID; ++type) {
            show(message(MSG_POST_TYPE(type), 0, "t"));
        }
        auto debug = std::make_unique<MSG_D>();
        debug->set_msg_text("own");
        debug->lookup_command_line_color("lib");
        show(std::move(debug));
        for (const bool no_color : {true, false}) {
            MSG_DISPLAY::set_no_color_mode(no_color);
            show(error(0, "plain"));
        }
        MSG_DISPLAY().internal_error_display("broken");
        MSG_DISPLAY::set_ipc_mode();
        MSG_DISPLAY().internal_error_display("broken");
    });
    EXPECT_EQ(screen,
              "\033[91mError: t\033[0m\r\n\033[92mInfo: t\033[0m\r\n\033[96mWarning: t\033[0m\r\nDebug: t\r\n"
              "\033[34mExtra Info: t\033[0m\r\n\033[95mCritical Warning: t\033[0m\r\n\033[33mDebug: own\033[0m\r\n"
              "Error: plain\r\nError: plain\r\n\033[91mbroken\033[0m\r\nmsg_tcl_internal_error 0 {broken}\r\n");
}

TEST(Display, ReadsColorNamesAndNumbers) {
    const std::pair<const char*, uint16_t> cases[] = {
        {"bright_red", 12}, {"12", 12}, {"0", 0}, {"WHITE", 15}, {"16", 0xFFFF}, {"012", 0xFFFF}, {"purple", 0xFFFF}};
    for (const auto& [text, color] : cases) {
        EXPECT_EQ(MSG_DISPLAY::convert_color_string_to_word(text), color) << text;
    }
}

TEST(Display, AProductBuildTurnsMessageBoxesOff) {
    const std::pair<const char*, bool> cases[] = {{"1", true}, {"10", true}, {"0", false}, {"", false}, {" 1", false}};
    for (const auto& [value, boxes_are_off] : cases) {
        MSG_DISPLAY::set_no_msg_box(false);
        setenv("PBUILD_BUILD", value, 1);
        const MSG_DISPLAY display;
        EXPECT_EQ(MSG_DISPLAY::is_no_msg_box(), boxes_are_off) << '"' << value << '"';
    }
    unsetenv("PBUILD_BUILD");
    MSG_DISPLAY::set_no_msg_box(false);
}

TEST(Display, AnswersAPromptWithItsFirstButton) {
    const std::string output = printed_by([] {
        MSG_O prompt;
        prompt.set_msg_text("?");
        for (int type = MSG_PROMPT_CANCEL_OK; type <= MSG_PROMPT_ABORT_RETRY_CANCEL; ++type) {
            prompt.set_type(MSG_PROMPT_TYPE(type));
            std::printf("%d", MSG_DISPLAY().prompt_display(&prompt));
        }
    });
    EXPECT_EQ(output, "?\n2?\n1?\n4?\n1?\n6?\n6?\n7?\n3");

    MSG_YN question;
    question.set_help_id("ASK");
    EXPECT_INTERNAL_ERROR((MSG_DISPLAY::set_ipc_mode(), MSG_DISPLAY().prompt_display(&question)),
                          "Unable to display prompt message ASK");
}

const TEXTS HOSTILE = {"plain {x}", "{", "} [exit 3] {", "\"$x", "end\\", "a\\\nb", "\\{", "\\\\{", "two\nlines", ""};

void send_everything() {
    MSG_DISPLAY display;
    show(tree(suppressed(warning(1, "parent")), warning(2, "child")));
    show(warning(3, ""));
    MSG_O prompt;
    prompt.set_msg_text("notice");
    display.prompt_display(&prompt);
    for (const std::string& text : HOSTILE) {
        display.internal_error_display(text);
    }
}

std::string everything_received() {
    std::string texts = "<parent><notice>";
    for (const std::string& text : HOSTILE) {
        texts += '<' + text + '>';
    }
    return texts;
}

// A child's mode has no way back, so each is set in a child of the test.
TEST(Display, ATclParentGetsOneCommandForEachTreePromptAndError) {
    write_file("parent.tcl",
               "proc msg_tcl_post_message {report form} { puts -nonewline <[lindex $form 3]> }\n"
               "proc msg_tcl_internal_error {report text} { puts -nonewline <$text> }\n" +
                   printed_by([] {
                       MSG_DISPLAY::set_ipc_mode();
                       send_everything();
                   }));
    EXPECT_EQ(output_of({"tclsh8.6", "parent.tcl"}), everything_received());
}

TEST(Display, AJsonParentGetsOneObjectOnEachLine) {
    const std::string lines = printed_by([] {
        MSG_DISPLAY::set_ipc_json_mode();
        send_everything();
        std::fputs(MSG_DISPLAY::format_ie_msg("cut \xC3").c_str(), stdout);
    });
    const char* parent = "import json, sys\nfor line in sys.stdin: print('<%s>' % json.loads(line)['text'], end='')";
    EXPECT_EQ(output_of({"python3", "-X", "utf8", "-c", parent}, {.input = lines}),
              everything_received() + "<cut \uFFFD>");
}

// The stream and the project's directory belong to the whole process.
TEST(Display, StreamsHtmlOnceTheDirectoryIsKnown) {
    if (ran_in_fresh_process()) {
        return;
    }
    cfg_set_on("msg_stream_html");
    write_file("db/messages.htm", "stale\n");
    const std::string first =
        "<div style=\"font-family:monospace;color:#FF0000;padding:0 0 0 0em\">Error: &lt;&amp;&gt;</div>\n"
        "<div style=\"font-family:monospace;color:#0000FF;padding:0 0 0 4em\">Warning: w</div>\n";

    auto original = std::make_unique<MSG_DISPLAY>();
    {
        MSG_DISPLAY copy(*original);
        original->post_display(error(0, "<&>").get(), 0);
        gen_set_db_dir_path("db/");
        original->post_display(warning(0, "w").get(), 2);
        original.reset();
        EXPECT_TRUE(
            wait_until([&] { return file_exists("db/messages.htm") && read_file("db/messages.htm") == first; }));
        copy.post_display(suppressed(warning(0, "hidden")).get(), 0);
        copy.post_display(message(MSG_TYPE_INFO, 0, "last").get(), 0);
    }
    EXPECT_EQ(read_file("db/messages.htm"),
              first + "<div style=\"font-family:monospace;color:#008000;padding:0 0 0 0em\">Info: last</div>\n");
}

TEST(DisplaySpy, RecordsWholeTreesAndDebugMessagesOnRequest) {
    MSG_DISPLAY_SPY spy;
    const MESSAGE msg = tree(error(1, "top"), suppressed(warning(2, "child")), message(MSG_TYPE_DEBUG, 3, "d"));
    spy.post_display(msg.get(), 0);
    EXPECT_EQ(printed_by([&] { spy.dump_messages_to_cout(); }), "Error (1): top\nWarning (2): child\n");
    EXPECT_EQ(spy.pop_last_args(), "child ");
    EXPECT_EQ(spy.pop_last_indent(), 1);
    for (const unsigned id : {2, 1, 0}) {
        EXPECT_EQ(spy.pop_last_id(), id);
    }
    spy.debug_messages(true);
    spy.post_display(msg.get(), 0);
    EXPECT_EQ(spy.size(), 5);
}

TEST(DisplaySpy, TellsWhetherAMessageGetsThrough) {
    MSG_DISPLAY_SPY spy;
    const MESSAGE extra = message(MSG_TYPE_EXTRA_INFO, 1, "x");
    EXPECT_TRUE(spy.message_is_enabled(extra.get()));
    EXPECT_EQ(extra->get_active_report(), msg_get_default_report());
    EXPECT_EQ(spy.pop_last_id(), 0);
    EXPECT_TRUE(spy.message_is_disabled(warning(0, "no id").get()));
    EXPECT_TRUE(spy.message_is_disabled(message(MSG_TYPE_DEBUG, 1, "d").get()));
    EXPECT_EQ(spy.size(), 1);
    EXPECT_TRUE(spy.message_is_disabled(tree(warning(1, "a"), warning(1, "b")).get()));
}

}  // namespace
