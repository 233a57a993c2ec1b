// Compiled into every program and library, so that whichever is loaded first is guarded before its static objects
// are built.
#include "trelk/nuk/main_globals/main_module_guard.h"

namespace {

__attribute__((constructor(101))) void guard_this_module() {
    module_guard_process_init();
}

}  // namespace
