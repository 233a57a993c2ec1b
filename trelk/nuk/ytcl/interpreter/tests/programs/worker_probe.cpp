// Asks for the process interpreter on a second thread, which is gone by the time the process ends.

#include <iostream>
#include <thread>

#include "trelk/nuk/ytcl/interpreter/ytcl_eval.h"
#include "trelk/nuk/ytcl/interpreter/ytcl_interpreter.h"

int main() {
    std::thread([] {
        if (Tcl_Interp* const interp = ytcl_get_interpreter()) {
            ytcl_tcl_eval(interp, "load_package misc", false);
            std::cout << Tcl_GetStringResult(interp) << ' ' << ytcl_is_interpreter_initialized();
        }
    }).join();
}
