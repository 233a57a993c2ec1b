// Asserts that its argument, a command, succeeds in the process interpreter, and then writes the interpreter's result.
// The switch that lets a failed command pass is read once, so a program of its own tries each setting.

#include <iostream>

#include "trelk/nuk/ytcl/interpreter/ytcl_eval.h"
#include "trelk/nuk/ytcl/interpreter/ytcl_interpreter.h"

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::cerr << "usage: ytcl_assert_probe COMMAND\n";
        return 64;
    }
    Tcl_Interp* const interp = ytcl_get_interpreter();
    ytcl_tcl_eval(interp, "set left_over 1", false);
    ytcl_assert_successful_tcl_eval(interp, argv[1]);
    std::cout << "passed with [" << Tcl_GetStringResult(interp) << "]";
}
