// A shell around the process interpreter.
//
//     shell_example script.tcl [argument...]    runs the script, which finds its arguments in argv
//     shell_example                             runs the commands on standard input and prints their results
//
// The exit code is the one that a script chose with zexit; otherwise 1 after a Tcl error, and 0 without.

#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "trelk/nuk/msg/process/msg_exe_init.h"
#include "trelk/nuk/ytcl/interpreter/ytcl_eval.h"
#include "trelk/nuk/ytcl/interpreter/ytcl_interpreter.h"
#include "trelk/nuk/ytcl/interpreter/ytcl_shell_state.h"
#include "trelk/nuk/ytcl/text/ytcl_text.h"

namespace {

void print_line(std::ostream& out, const std::string& text) {
    if (!text.empty()) {
        out << text << (text.ends_with('\n') ? "" : "\n") << std::flush;
    }
}

// zexit deletes the interpreter, and whatever was still to run then fails for that reason alone.
bool has_exited(Tcl_Interp* interp) {
    return Tcl_InterpDeleted(interp);
}

bool run_script(Tcl_Interp* interp, const char* path, const std::vector<std::string>& arguments) {
    ytcl_tcl_set_var(interp, "argv", ytcl_make_list(arguments).c_str());
    if (Tcl_EvalFile(interp, path) == TCL_OK || has_exited(interp)) {
        return true;
    }
    const char* const trace = ytcl_tcl_get_var(interp, "::errorInfo");
    print_line(std::cerr, trace != nullptr ? trace : Tcl_GetStringResult(interp));
    return false;
}

bool run_command(Tcl_Interp* interp, const std::string& command) {
    const bool succeeded = ytcl_tcl_eval(interp, command, true) == TCL_OK;
    if (!has_exited(interp)) {
        print_line(succeeded ? std::cout : std::cerr, Tcl_GetStringResult(interp));
    }
    return succeeded;
}

bool run_standard_input(Tcl_Interp* interp) {
    bool succeeded = true;
    std::string command;
    for (std::string line; !has_exited(interp) && std::getline(std::cin, line);) {
        command += line + '\n';
        if (Tcl_CommandComplete(command.c_str())) {
            succeeded &= run_command(interp, command);
            command.clear();
        }
    }
    // What is left is unfinished, and Tcl will say how.
    return (command.empty() || run_command(interp, command)) && succeeded;
}

int run_shell(int argc, const char** argv) {
    Tcl_Interp* const interp = ytcl_get_interpreter();
    const bool succeeded = argc > 1 ? run_script(interp, argv[1], {argv + 2, argv + argc}) : run_standard_input(interp);
    if (ytcl_is_using_a_custom_exit_code()) {
        return ytcl_get_exit_code();
    }
    return succeeded ? EXIT_SUCCESS : EXIT_FAILURE;
}

}  // namespace

int main(int argc, const char** argv) {
    return msg_exe_main(argc, argv, run_shell);
}
