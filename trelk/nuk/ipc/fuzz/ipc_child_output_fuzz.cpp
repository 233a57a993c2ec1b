// What a child in inter-process mode writes: lines of Tcl for the parent, message trees above all, cut into chunks
// of every size as they arrive, then run from the queue as the main thread runs them.
//
// The parent runs whatever known command a child names, because its children are its own programs. Here the
// interpreter knows only the message commands and a "Debug:" of its own, and the commands that take a report take
// only the report that the reader binds: an address from outside is trusted by design, and no fault of the reader.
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
#include "trelk/nuk/msg/display/msg_display_spy.h"
#include "trelk/nuk/msg/report/msg_report.h"
#include "trelk/nuk/ytcl/interpreter/ytcl_interpreter.h"
#include "trelk/nuk/ytcl/interpreter/ytcl_queue.h"
#include "trelk/nuk/ytcl/text/ytcl_text.h"

namespace {

// The commands whose first argument names a report, under the names of the originals, which are kept aside.
const char* const REPORT_COMMANDS[] = {"msg_tcl_post_message", "msg_tcl_internal_error", "msg_tcl_get_message_count"};
const char* const PLAIN_COMMANDS[] = {"msg_tcl_post_message_handle", "msg_tcl_internal_error_display",
                                      "msg_tcl_disable_msg_box", "msg_tcl_enable_msg_box"};

std::string g_report_text;

int only_the_bound_report(ClientData original, Tcl_Interp* interp, int argc, const char* argv[]) {
    if (argc < 2 || (std::string_view(argv[1]) != "0" && argv[1] != g_report_text)) {
        return TCL_ERROR;
    }
    std::vector<const char*> words(argv, argv + argc);
    words[0] = static_cast<const char*>(original);
    Tcl_CmdInfo info{};
    Tcl_GetCommandInfo(interp, words[0], &info);
    return info.proc(info.clientData, interp, argc, words.data());
}

int count_debug_line(ClientData, Tcl_Interp*, int, const char*[]) {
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
    for (const char* command : REPORT_COMMANDS) {
        const std::string& aside = kept_aside.emplace_back(std::string("fuzz_original_") + command);
        Tcl_Eval(interp, ("rename " + std::string(command) + " " + aside).c_str());
        Tcl_CreateCommand(interp, command, only_the_bound_report, const_cast<char*>(aside.c_str()), nullptr);
    }
    Tcl_CreateCommand(interp, "Debug:", count_debug_line, nullptr, nullptr);

    std::set<std::string> keep(std::begin(REPORT_COMMANDS), std::end(REPORT_COMMANDS));
    keep.insert(std::begin(PLAIN_COMMANDS), std::end(PLAIN_COMMANDS));
    for (const std::string& command : commands) {
        if (!keep.contains(command)) {
            Tcl_DeleteCommand(interp, command.c_str());
        }
    }
}

// Hands the output to the reader as a running child's would arrive, in chunks of the given size.
class FEEDER : public IPC_COMMAND {
public:
    void feed(const uint8_t* data, size_t size, size_t chunk) {
        std::vector<char> bytes(data, data + size);
        for (size_t at = 0; at < bytes.size(); at += chunk) {
            parse_output({bytes.data() + at, std::min(chunk, bytes.size() - at)});
        }
        parse_output({bytes.data() + bytes.size(), size_t{0}});  // the end of the output
    }
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_process_init();
    restrict_interpreter(ytcl_get_interpreter());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    const size_t chunk = 1 + data[0] % 64;
    MSG_DISPLAY_SPY spy;
    MSG_REPORT report(&spy);
    char text[YTCL_POINTER_TEXT_SIZE];
    ytcl_ptr_to_string(text, &report);
    g_report_text = text;
    {
        FEEDER runner;
        runner.set_msg_report(&report);
        runner.feed(data + 1, size - 1, chunk);
    }
    ytcl_flush_queue(false, false);
    return 0;
}
