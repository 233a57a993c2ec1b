// Commands that write to standard output, for the user or for a parent process.

#include <boost/algorithm/string/replace.hpp>
#include <span>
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

// The words of a call read as Tcl's "puts" reads them: only the whole word -nonewline is the option, so that "-n"
// alone is a text, and "-n a" names a channel. The old form with a last word "nonewline" is read as well.
struct PUTS_WORDS {
    bool valid = false;
    bool nonewline = false;
    std::string_view channel;  // empty for standard output
    std::string_view text;
};

PUTS_WORDS read_puts_words(std::span<const char* const> words) {
    PUTS_WORDS read;
    const auto is = [&](size_t index, std::string_view word) { return words[index] == word; };
    switch (words.size()) {
        case 1:
            read = {true, false, {}, words[0]};
            break;
        case 2:
            read = is(0, "-nonewline") ? PUTS_WORDS{true, true, {}, words[1]}
                                       : PUTS_WORDS{true, false, words[0], words[1]};
            break;
        case 3:
            if (is(0, "-nonewline")) {
                read = {true, true, words[1], words[2]};
            } else if (is(2, "nonewline")) {
                read = {true, true, words[0], words[1]};
            }
            break;
        default:
            break;
    }
    return read;
}

// Writes the command with which the parent process shows the text.
void echo_to_parent(Tcl_Interp* interp, const std::string& text) {
    if (!text.empty()) {
        ytcl_tcl_eval(interp, ytcl_make_list({ORIGINAL_PUTS, ytcl_make_list({"echo_stdout", text})}), false);
    }
}

// Leaves the call, its words as they stand, to a real "puts", whose complaints are made to name the command that the
// user called.
int pass_through(const YTCL_CALL& call, const char* real_command) {
    std::vector<std::string> words = {real_command};
    words.insert(words.end(), call.texts.begin() + 1, call.texts.end());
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
    const PUTS_WORDS words = read_puts_words(call.texts.subspan(1));
    const bool for_console = words.channel.empty() || words.channel == "stdout" || words.channel == "stderr";
    if (!words.valid || !for_console) {
        Tcl_InterpState outcome = Tcl_SaveInterpState(call.interp, pass_through(call, ORIGINAL_PUTS));
        echo_to_parent(call.interp, Tcl_GetStringResult(call.interp));
        return Tcl_RestoreInterpState(call.interp, outcome);
    }
    echo_to_parent(call.interp, std::string(words.text) + (words.nonewline ? "" : "\n"));
    return TCL_OK;
}

int ytcl_run_ipc_sh_mode_output_to_stdout(const YTCL_CALL& call) {
    if (ytcl_is_ipc_sh_mode()) {
        ytcl_ipc_sh_echo_impl("%s", call.positional(YTCL_ARG_STRING));
    }
    return TCL_OK;
}
