// Loads the error library by name and prints what an exit handler sees once that library has been shut down.
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>

#include "trelk/nuk/main_globals/main_check_report.h"
#include "trelk/nuk/main_globals/main_globals.h"

namespace {

bool (*in_code_exit)() = nullptr;

void own_terminator() {}

void print_state() {
    std::printf("exiting=%d restored=%d\n", in_code_exit(),
                main_terminator_callback == own_terminator && main_seh_callback == nullptr &&
                    main_get_check_report_func() == nullptr);
}

}  // namespace

int main(int, char** arguments) {
    main_terminator_callback = own_terminator;
    std::atexit(print_state);
    in_code_exit = reinterpret_cast<bool (*)()>(dlsym(dlopen(arguments[1], RTLD_NOW), "_Z20err_get_in_code_exitv"));
    print_state();
}
