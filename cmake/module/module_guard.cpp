// Compiled into every program and library, so that whichever is loaded first is guarded before its static objects
// are built.
#include "trelk/nuk/main_globals/main_module_guard.h"
#include "trelk/nuk/main_globals/main_process_end.h"

namespace {

__attribute__((constructor(101))) void guard_this_module() {
    module_guard_process_init();
}

// The build links this file after the module's own sources, so this runs once their static objects are built, and its
// exit handler at exit before the first of them is destroyed.
const bool process_end_is_watched = (main_watch_process_end(), true);

}  // namespace
