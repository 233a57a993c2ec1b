// What a child in inter-process mode writes: message trees, internal errors, debug lines and prompts, each built from
// the input by the child's own writers, cut into chunks of every size as they arrive, then run from the queue as the
// main thread runs them. The parent must run exactly the commands that the child wrote, each whole and with the words
// the child gave it, but for a command that grows past what the reader keeps before it is complete, which it drops.
// The commands that a text must never reach stop the fuzzer when they are called.
//
// The parent runs whatever known command a child names, because its children are its own programs; so only the
// commands of the protocol are known here, besides the trapped ones. A text holds no CR, which the reader drops before
// an LF by design, and an internal error's text no NUL, as the child's C strings do not.
//
// Input: a byte for the chunk size, then items of a kind byte, two length bytes and the text. The kinds: 0 a message
// tree, 1 an internal error, 2 a debug line, 3 a prompt; the byte 4 itself, a tree whose text is the item's text
// repeated past a million bytes.
#include <tcl.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "testing/fuzzing/fuzzing.h"
#include "trelk/nuk/ipc/ipc_command.h"
#include "trelk/nuk/msg/display/msg_display.h"
#include "trelk/nuk/msg/display/msg_display_spy.h"
#include "trelk/nuk/msg/fuzz/msg_fuzz_traps.h"
#include "trelk/nuk/msg/message/msg_post.h"
#include "trelk/nuk/msg/report/msg_report.h"
#include "trelk/nuk/ytcl/interpreter/ytcl_interpreter.h"
#include "trelk/nuk/ytcl/interpreter/ytcl_queue.h"
#include "trelk/nuk/ytcl/text/ytcl_text.h"

namespace {

constexpr size_t KEPT_SIZE = 1'000'000;  // of an incomplete command
constexpr size_t HUGE_TEXT = KEPT_SIZE + 1;

// The commands whose first argument names a report, under the names of the originals, which are kept aside.
const char* const REPORT_COMMANDS[] = {"msg_tcl_post_message", "msg_tcl_internal_error"};
const char* const RECORDED_COMMANDS[] = {"msg_tcl_puts", "Debug:"};

std::string g_report_text;
std::vector<std::string> g_calls;  // each as the list of its words, the report's left out

std::string words_from(int first, int argc, const char* argv[]) {
    return ytcl_make_list({argv + first, argv + argc});
}

int report_command(ClientData original, Tcl_Interp* interp, int argc, const char* argv[]) {
    fuzz_require(argc >= 2 && argv[1] == g_report_text, "a command for a report names the bound one",
                 argc >= 2 ? argv[1] : "");
    g_calls.push_back(ytcl_make_list({argv[0]}) + ' ' + words_from(2, argc, argv));
    std::vector<const char*> words(argv, argv + argc);
    words[0] = static_cast<const char*>(original);
    Tcl_CmdInfo info{};
    Tcl_GetCommandInfo(interp, words[0], &info);
    info.proc(info.clientData, interp, argc, words.data());
    return TCL_OK;
}

int recorded_command(ClientData, Tcl_Interp*, int argc, const char* argv[]) {
    g_calls.push_back(ytcl_make_list({argv[0]}) + ' ' + words_from(1, argc, argv));
    return TCL_OK;
}

std::vector<std::string> words_of(Tcl_Interp* interp, const char* script) {
    int count = 0;
    const char** words = nullptr;
    if (Tcl_Eval(interp, script) != TCL_OK ||
        Tcl_SplitList(interp, Tcl_GetStringResult(interp), &count, &words) != TCL_OK) {
        std::fprintf(stderr, "fuzz target: %s failed\n", script);
        std::abort();
    }
    std::vector<std::string> list(words, words + count);
    Tcl_Free(reinterpret_cast<char*>(words));
    return list;
}

void restrict_interpreter(Tcl_Interp* interp) {
    // Listed before the namespaces go, since "info" itself lives in one.
    const std::vector<std::string> commands = words_of(interp, "info commands");
    for (const std::string& name : words_of(interp, "namespace children ::")) {
        Tcl_Eval(interp, ("namespace delete " + name).c_str());
    }

    static std::vector<std::string> kept_aside;
    kept_aside.reserve(std::size(REPORT_COMMANDS));
    for (const char* command : REPORT_COMMANDS) {
        const std::string& aside = kept_aside.emplace_back(std::string("fuzz_original_") + command);
        Tcl_Eval(interp, ("rename " + std::string(command) + " " + aside).c_str());
        Tcl_CreateCommand(interp, command, report_command, const_cast<char*>(aside.c_str()), nullptr);
    }
    for (const char* command : RECORDED_COMMANDS) {
        Tcl_CreateCommand(interp, command, recorded_command, nullptr, nullptr);
    }

    std::set<std::string> keep(std::begin(REPORT_COMMANDS), std::end(REPORT_COMMANDS));
    keep.insert(std::begin(RECORDED_COMMANDS), std::end(RECORDED_COMMANDS));
    keep.insert("rename");  // gone below, once the rest is
    for (const std::string& command : commands) {
        if (!keep.contains(command) && !command.starts_with("fuzz_original_")) {
            Tcl_DeleteCommand(interp, command.c_str());
        }
    }
    msg_fuzz_trap_commands(interp);
    Tcl_DeleteCommand(interp, "rename");
}

// Hands the output to the reader as a running child's would arrive, in chunks of the given size.
class FEEDER : public IPC_COMMAND {
public:
    void feed(const std::string& bytes, size_t chunk) {
        std::vector<char> copy(bytes.begin(), bytes.end());
        for (size_t at = 0; at < copy.size(); at += chunk) {
            parse_output({copy.data() + at, std::min(chunk, copy.size() - at)});
        }
        parse_output({copy.data() + copy.size(), size_t{0}});  // the end of the output
    }
};

std::string without(std::string text, std::string_view characters) {
    std::erase_if(text, [&](char c) { return characters.find(c) != std::string_view::npos; });
    return text;
}

// The line that the child's display writes for a message tree.
std::string message_line(const std::string& text) {
    MSG_W message;
    message.set_msg_text(text.c_str());
    auto* detail = new MSG_I;
    detail->set_msg_text(("detail " + text).c_str());
    message.add_msg(detail);
    std::string form;
    message.to_tcl_string(form);
    return std::string("msg_tcl_post_message 0 ") + form;
}

// Whether the reader keeps the command whole: it drops one whose incomplete part passes the limit at a line's end,
// once it has put the bound report's address in place of the 0.
bool is_kept(const std::string& command, bool names_a_report) {
    const size_t growth = names_a_report ? g_report_text.size() - 1 : 0;
    for (size_t end = command.find('\n'); end != std::string::npos; end = command.find('\n', end + 1)) {
        if (end + growth > KEPT_SIZE) {
            return false;
        }
    }
    return true;
}

// The call that the parent's interpreter must see for a command: its words as Tcl splits them, the report's left out.
std::string expected_call(Tcl_Interp* interp, const std::string& command, bool names_a_report) {
    int count = 0;
    const char** words = nullptr;
    if (Tcl_SplitList(interp, command.c_str(), &count, &words) != TCL_OK) {
        fuzz_require(false, "the child writes a list", command);
    }
    std::vector<std::string> list(words, words + count);
    Tcl_Free(reinterpret_cast<char*>(words));
    if (names_a_report && list.size() >= 2) {
        list.erase(list.begin() + 1);
    }
    return ytcl_make_list({list.front()}) + ' ' + ytcl_make_list({list.begin() + 1, list.end()});
}

// An item of the input.
std::string item(uint8_t kind, const std::string& text) {
    return std::string(1, static_cast<char>(kind)) + static_cast<char>(text.size() & 0xFF) +
           static_cast<char>(text.size() >> 8) + text;
}

void write_seeds(const std::string& folder) {
    const std::string spoof = "\nmsg_tcl_internal_error 0 spoofed\nfile mkdir d\nmsg_tcl_post_message 0 {}\nexit 7\n";
    fuzz_write_seed(folder, "each_kind",
                    '\x07' + item(0, "two\nlines { [exec x] $y \\") + item(1, "open { brace\n") +
                        item(2, "Debug: IPC: a [b] {") + item(3, "") + item(0, "plain"));
    fuzz_write_seed(folder, "oversized", '\x3f' + item(0, "first") + item(4, "x" + spoof) + item(0, "after"));
    fuzz_write_seed(folder, "one_huge_line", '\x01' + item(4, "x{y}") + item(1, "after"));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzz_process_init(argc, argv, write_seeds);
    MSG_DISPLAY::set_ipc_mode();  // so that internal errors are written as a child writes them
    restrict_interpreter(ytcl_get_interpreter());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    Tcl_Interp* interp = ytcl_get_interpreter();
    MSG_DISPLAY_SPY spy;
    MSG_REPORT report(&spy);
    char report_text[YTCL_POINTER_TEXT_SIZE];
    ytcl_ptr_to_string(report_text, &report);
    g_report_text = report_text;
    size_t chunk = 1 + data[0] % 64;
    std::string output;
    std::vector<std::string> expected;
    bool huge_done = false;
    for (size_t at = 1; at + 3 <= size;) {
        // An oversized tree, the costliest item by far, only for the kind byte 4 itself.
        const uint8_t kind = data[at] == 4 ? 4 : data[at] % 4;
        const size_t length = std::min<size_t>(data[at + 1] | data[at + 2] << 8, size - at - 3);
        std::string text = without(std::string(fuzz_text(data + at + 3, length)), "\r");
        at += 3 + length;

        std::string command;
        bool names_a_report = true;
        if (kind == 0 || (kind == 4 && huge_done)) {
            command = message_line(text);
        } else if (kind == 1) {
            text = without(text, std::string_view("\0", 1));
            command = MSG_DISPLAY::format_ie_msg(text);
        } else if (kind == 2) {
            command = "Debug: " + without(text, "\n");
            names_a_report = false;
        } else if (kind == 3) {
            command = "tcl> ";
            names_a_report = false;
        } else {
            huge_done = true;
            std::string huge;
            // Long runs between the repetitions keep the number of lines, and the time taken, within bounds.
            while (huge.size() < HUGE_TEXT) {
                huge += text + std::string(4096, 'x');
            }
            command = message_line(huge);
        }
        output += command + '\n';
        if (kind == 3) {
            expected.push_back("msg_tcl_puts tcl>");
        } else if (kind == 2) {
            const std::string rest = command.substr(std::string("Debug: ").size());
            expected.push_back("Debug: " + ytcl_make_list({rest}));
        } else if (is_kept(command, names_a_report)) {
            expected.push_back(expected_call(interp, command, names_a_report));
        }
    }

    if (huge_done) {
        chunk *= 1024;  // a megabyte in chunks of a few bytes would take longer than a run may
    }
    g_calls.clear();
    {
        FEEDER runner;
        runner.set_msg_report(&report);
        runner.feed(output, chunk);
    }
    ytcl_flush_queue(false, false);

    const auto joined = [](const std::vector<std::string>& calls) {
        std::string all;
        for (const std::string& call : calls) {
            all += call + '\n';
        }
        return all;
    };
    fuzz_require_same("the calls that the parent ran and the commands that the child wrote", joined(g_calls),
                      joined(expected));
    return 0;
}
