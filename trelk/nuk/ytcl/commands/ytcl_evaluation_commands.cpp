// Commands that evaluate scripts, run programs and end the interpreter.

#include <fmt/format.h>

#include <utility>

#include "trelk/h/gen_profile_bins_sys.h"
#include "trelk/nuk/thr/thr_process.h"
#include "trelk/nuk/ytcl/commands/internal/ytcl_commands.h"
#include "trelk/nuk/ytcl/interpreter/ytcl_eval.h"
#include "trelk/nuk/ytcl/interpreter/ytcl_interpreter.h"
#include "trelk/nuk/ytcl/interpreter/ytcl_shell_state.h"
#include "trelk/nuk/ytcl/text/ytcl_text.h"

namespace {

// In order of precedence.
constexpr std::pair<YTCL_AUTO_ARGUMENT_ENUM, int> EXIT_CODES[] = {
    {YTCL_ARG_ERROR, 3},
    {YTCL_ARG_STOPPED, 4},
    {YTCL_ARG_UAE, 1},
    {YTCL_ARG_INTERNAL_ERROR, 2},
};

int chosen_exit_code(const YTCL_CALL& call) {
    for (const auto& [option, exit_code] : EXIT_CODES) {
        if (call.has(option)) {
            return exit_code;
        }
    }
    return 0;
}

}  // namespace

int ytcl_run_zeval(const YTCL_CALL& call) {
    const std::list<const char*>& words = *call.args.get_mult_arg_pos_option();
    return words.empty() ? TCL_OK : ytcl_tcl_eval(call.interp, fmt::format("{}", fmt::join(words, " ")), false);
}

int ytcl_run_pb_eval(const YTCL_CALL& call) {
    const char* chosen_name = call.option(YTCL_ARG_PROFILE_BIN);
    const char* name = *chosen_name != '\0' ? chosen_name : call.args.get_mult_arg_pos_option()->front();
    const GEN_PROFILER profiler("YTCL", name, GEN_PB_FLAGS_ALL & ~GEN_PB_FLAG_ANNOUNCE);
    return ytcl_run_zeval(call);
}

int ytcl_run_zexec(const YTCL_CALL& call) {
    return thr_system(call.positional(YTCL_ARG_COMMAND)) == 0 ? TCL_OK : TCL_ERROR;
}

int ytcl_run_zexit(const YTCL_CALL& call) {
    const int exit_code = chosen_exit_code(call);
    ytcl_destroy_interpreter(call.interp);
    ytcl_set_exit_code(exit_code);
    return TCL_OK;
}

int ytcl_run_escape_brackets(const YTCL_CALL& call) {
    std::string text = call.positional(YTCL_ARG_STR);
    return ytcl_tcl_eval(call.interp, "_internal_escape_brackets_internal_ \"" + ytcl_transform_string(text) + '"',
                         false);
}

int ytcl_run_enable_natural_bus_naming(const YTCL_CALL& call) {
    return ytcl_tcl_eval(call.interp, "_internal_enable_natural_bus_naming_internal_", false);
}

int ytcl_run_disable_natural_bus_naming(const YTCL_CALL& call) {
    return ytcl_tcl_eval(call.interp, "_internal_disable_natural_bus_naming_internal_", false);
}
