// Commands that write to standard output, for the user or for a parent process.

#include <boost/algorithm/string/replace.hpp>
#include <list>
#include <string>
#include <string_view>
#include <vector>

#include "trelk/nuk/gen/text/gen_cstring.h"
#include "trelk/nuk/ytcl/commands/internal/ytcl_commands.h"
#include "trelk/nuk/ytcl/interpreter/ytcl_eval.h"
#include "trelk/nuk/ytcl/interpreter/ytcl_shell_state.h"
#include "trelk/nuk/ytcl/text/ytcl_text.h"

namespace {

// Where the start-up script keeps Tcl's own "puts".
constexpr char ORIGINAL_PUTS[] = "puts_original";

// This must be the element that the scripted "puts" tests, not the library's copy, or the two call each other for ever.
bool is_ipc_mode(Tcl_Interp* interp) {
    return gen_strcmp(Tcl_GetVar2(interp, "brenvox", "ipc_mode", TCL_GLOBAL_ONLY), "1") == 0;
}

// Whether the words are at most one text for standard output or standard error.
bool is_for_console(const std::list<const char*>& words) {
    if (words.size() != 2) {
        return words.size() < 2;
    }
    const std::string_view channel = words.front();
    return channel == "stdout" || channel == "stderr";
}

// Writes the command with which the parent process shows the text.
void echo_to_parent(Tcl_Interp* interp, const std::string& text) {
    if (!text.empty()) {
        ytcl_tcl_eval(interp, ytcl_make_list({ORIGINAL_PUTS, ytcl_make_list({"echo_stdout", text})}), false);
    }
}

// Leaves the call to a real "puts", whose complaints are made to name the command that the user called. The words are
// those that the command's own parsing found, so that an option is one wherever it stands and however it is shortened.
int pass_through(const YTCL_CALL& call, const char* real_command) {
    std::vector<std::string> words = {real_command};
    if (call.has(YTCL_ARG_NONEWLINE)) {
        words.emplace_back("-nonewline");
    }
    const std::list<const char*>& texts = *call.args.get_mult_arg_pos_option();
    words.insert(words.end(), texts.begin(), texts.end());
    const int code = ytcl_tcl_eval(call.interp, ytcl_make_list(words), false);

    std::string result = Tcl_GetStringResult(call.interp);
    const bool names_original = result.find(ORIGINAL_PUTS) != std::string::npos;
    boost::replace_all(result, names_original ? ORIGINAL_PUTS : real_command, call.texts.front());
    call.answer(result.c_str());
    return code;
}

}  // namespace

int ytcl_run_zputs(const YTCL_CALL& call) {
    if (!is_ipc_mode(call.interp)) {
        return pass_through(call, "puts");
    }
    const std::list<const char*>& words = *call.args.get_mult_arg_pos_option();
    if (!is_for_console(words)) {
        Tcl_InterpState outcome = Tcl_SaveInterpState(call.interp, pass_through(call, ORIGINAL_PUTS));
        echo_to_parent(call.interp, Tcl_GetStringResult(call.interp));
        return Tcl_RestoreInterpState(call.interp, outcome);
    }

    const bool nonewline = call.has(YTCL_ARG_NONEWLINE);
    if (words.empty()) {
        // As for "puts", a lone -nonewline is the text.
        echo_to_parent(call.interp, nonewline ? "-nonewline\n" : "\n");
    } else {
        echo_to_parent(call.interp, std::string(words.back()) + (nonewline ? "" : "\n"));
    }
    return TCL_OK;
}

int ytcl_run_ipc_sh_mode_output_to_stdout(const YTCL_CALL& call) {
    if (ytcl_is_ipc_sh_mode()) {
        ytcl_ipc_sh_echo_impl("%s", call.positional(YTCL_ARG_STRING));
    }
    return TCL_OK;
}
