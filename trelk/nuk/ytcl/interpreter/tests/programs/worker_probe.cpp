// Asks for the process interpreter on a second thread, and ends the process from the first.

#include <iostream>
#include <semaphore>
#include <thread>

#include "trelk/nuk/ytcl/interpreter/ytcl_eval.h"
#include "trelk/nuk/ytcl/interpreter/ytcl_interpreter.h"

int main() {
    static std::binary_semaphore done(0);
    static std::binary_semaphore never(0);
    std::thread([] {
        if (Tcl_Interp* const interp = ytcl_get_interpreter()) {
            ytcl_tcl_eval(interp, "load_package misc", false);
            std::cout << Tcl_GetStringResult(interp) << ' ' << ytcl_is_interpreter_initialized();
        }
        done.release();
        never.acquire();  // the interpreter lives on, so its thread must too
    }).detach();
    done.acquire();
}
