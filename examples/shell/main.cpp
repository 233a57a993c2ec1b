// A shell around the process interpreter.
//
//     shell_example script.tcl [argument...]    runs the script, which finds its arguments in argv
//     shell_example [-option...]                runs the commands on standard input and prints their results
//     shell_example --help                      prints how to call it
//
// As in tclsh, argv0 is the script, or the program without one; argv holds the other arguments and argc counts them.
// The exit code is the one that a script chose with zexit; otherwise 1 after a Tcl error or a result that could not
// be written, and 0 without.

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "trelk/nuk/msg/process/msg_exe_init.h"
#include "trelk/nuk/ytcl/interpreter/ytcl_eval.h"
#include "trelk/nuk/ytcl/interpreter/ytcl_interpreter.h"
#include "trelk/nuk/ytcl/interpreter/ytcl_shell_state.h"
#include "trelk/nuk/ytcl/text/ytcl_text.h"

namespace {

constexpr char USAGE[] =
    "Usage: shell_example [script [argument...]]\n"
    "Runs the Tcl script, which finds its arguments in argv. Without a script, or when the first argument begins\n"
    "with \"-\", runs the commands on standard input, prints their results, and leaves the arguments in argv.\n";

// False, after saying why, when the text could not be written.
bool print_line(std::ostream& out, const std::string& text) {
    if (text.empty()) {
        return true;
    }
    errno = 0;
    out << text << (text.ends_with('\n') ? "" : "\n") << std::flush;
    if (out) {
        return true;
    }
    const int error = errno;
    out.clear();
    std::cerr << "shell_example: cannot write a result: " << (error != 0 ? std::strerror(error) : "write error")
              << std::endl;
    return false;
}

void set_arguments(Tcl_Interp* interp, const char* argv0, const std::vector<std::string>& arguments) {
    ytcl_tcl_set_var(interp, "argv0", argv0);
    ytcl_tcl_set_var(interp, "argv", ytcl_make_list(arguments).c_str());
    ytcl_tcl_set_var(interp, "argc", std::to_string(arguments.size()).c_str());
}

// zexit deletes the interpreter, and whatever was still to run then fails for that reason alone.
bool has_exited(Tcl_Interp* interp) {
    return Tcl_InterpDeleted(interp);
}

bool run_script(Tcl_Interp* interp, const char* path) {
    if (Tcl_EvalFile(interp, path) == TCL_OK || has_exited(interp)) {
        return true;
    }
    const char* const trace = ytcl_tcl_get_var(interp, "::errorInfo");
    print_line(std::cerr, trace != nullptr ? trace : Tcl_GetStringResult(interp));
    return false;
}

bool run_command(Tcl_Interp* interp, const std::string& command) {
    const bool succeeded = ytcl_tcl_eval(interp, command, true) == TCL_OK;
    if (has_exited(interp)) {
        return succeeded;
    }
    return print_line(succeeded ? std::cout : std::cerr, Tcl_GetStringResult(interp)) && succeeded;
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
    const std::string_view first = argc > 1 ? argv[1] : "";
    if (first == "--help" || first == "-h") {
        std::cout << USAGE << std::flush;
        return std::cout ? EXIT_SUCCESS : EXIT_FAILURE;
    }
    // A first argument that begins with "-" is an option for the script on standard input, as tclsh takes it.
    const bool has_script = argc > 1 && !first.starts_with('-');
    Tcl_Interp* const interp = ytcl_get_interpreter();
    set_arguments(interp, has_script ? argv[1] : argv[0], {argv + (has_script ? 2 : 1), argv + argc});
    const bool succeeded = has_script ? run_script(interp, argv[1]) : run_standard_input(interp);
    if (ytcl_is_using_a_custom_exit_code()) {
        return ytcl_get_exit_code();
    }
    return succeeded ? EXIT_SUCCESS : EXIT_FAILURE;
}

}  // namespace

int main(int argc, const char** argv) {
    return msg_exe_main(argc, argv, run_shell);
}
