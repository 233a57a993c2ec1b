#include "trelk/nuk/main_globals/main_module_guard.h"

#include <cstdio>
#include <exception>
#include <mutex>
#include <utility>

#include "trelk/nuk/main_globals/internal/main_platform.h"
#include "trelk/nuk/main_globals/main_emergency.h"

namespace {

constexpr char REPORTER_FAILED_TEXT[] = "\n*** Fatal Error: Failed to complete termination procedures\n";

// A failure inside a reporter must not start another report.
void begin_termination() {
    if (main_terminate_called(true)) {
        main_fatal_exit("\n*** Internal Error: Recursive termination requested.\n");
    }
}

int32_t module_guard_report_structured_exception(EXCEPTION_POINTERS* pointers) try {
    begin_termination();
    if (const MAIN_SEH_CALLBACK reporter = main_seh_callback.load()) {
        return reporter(pointers);
    }
    char text[128];
    std::snprintf(text, sizeof text, "Fatal error: SE %d thrown. The Brenvox software will now exit.\n",
                  pointers != nullptr ? pointers->code : -1);
    main_fatal_exit(text);
} catch (...) {
    main_fatal_exit(REPORTER_FAILED_TEXT);
}

void module_guard_terminate_handler() try {
    begin_termination();
    const MAIN_TERMINATOR_CALLBACK reporter = main_terminator_callback.load();
    if (reporter == nullptr) {
        main_fatal_exit("Fatal error: Program termination requested. The Brenvox software will now exit.\n");
    }
    reporter();
} catch (...) {
    main_fatal_exit(REPORTER_FAILED_TEXT);
}

constinit thread_local MAIN_TERMINATOR_CALLBACK thread_terminate_handler = module_guard_terminate_handler;

// std::set_terminate knows only one handler for the whole process.
[[noreturn]] void terminate_this_thread() {
    thread_terminate_handler();
    main_exit_at_once();
}

}  // namespace

void module_guard_process_init() {
    if (!main_eh_enabled()) {
        return;
    }
    constinit static std::once_flag installed;
    std::call_once(installed, [] {
        main_catch_faults(module_guard_report_structured_exception);
        std::set_terminate(terminate_this_thread);
    });
    module_guard_thread_init();
}

void module_guard_thread_init() {
    main_watch_thread_end();
    if (main_eh_enabled()) {
        main_provide_fault_stack();
    }
}

MAIN_TERMINATOR_CALLBACK module_guard_set_thread_terminate_handler(MAIN_TERMINATOR_CALLBACK handler) {
    return std::exchange(thread_terminate_handler, handler != nullptr ? handler : module_guard_terminate_handler);
}
