#include "trelk/nuk/msg/process/msg_exe_init.h"

#include <cstdint>
#include <cstdio>
#include <memory>

#include "trelk/h/brenvox_exception_sys.h"
#include "trelk/nuk/cfg_ini/cfg_ini_reader.h"
#include "trelk/nuk/err/err_exception.h"
#include "trelk/nuk/gen/gen_debug.h"
#include "trelk/nuk/gen/gen_process.h"
#include "trelk/nuk/msg/crash/msg_crash_report_manager.h"
#include "trelk/nuk/msg/crash/msg_internal_error.h"
#include "trelk/nuk/msg/database/internal/msg_sqlite_connection.h"
#include "trelk/nuk/msg/debug/msg_d.h"
#include "trelk/nuk/msg/debug/msg_debug.h"
#include "trelk/nuk/msg/debug/msg_fast_debug.h"
#include "trelk/nuk/msg/internal/msg_environment.h"
#include "trelk/nuk/msg/message/msg_error_message.h"
#include "trelk/nuk/msg/process/ddm_exception.h"
#include "trelk/nuk/msg/report/msg_report.h"
#include "trelk/nuk/thr/thr_diagnostics.h"
#include "trelk/nuk/thr/thr_thread.h"
#include "trelk/nuk/ytcl/interpreter/ytcl_interpreter.h"

constinit bool msg_initialized = false;

namespace {

constexpr intptr_t EXCEPTION_RESULT = 2;
constexpr size_t RESERVE_SIZE = 20'000;

constinit int g_start_count = 0;
constinit THR_THREAD_WRAPPER_FUNC g_next_wrapper = nullptr;

struct MAIN_CALL {
    int (*function)(int, const char**);
    int argc;
    const char** argv;
};

void* call_main(void* argument) {
    const auto& call = *static_cast<const MAIN_CALL*>(argument);
    return reinterpret_cast<void*>(static_cast<intptr_t>(call.function(call.argc, call.argv)));
}

// The reserve is freed as an exception leaves, so that there is memory to post it with.
void* run_with_reserve(THR_THREAD_FUNC function, void* argument) {
    const auto reserve = std::make_unique<char[]>(RESERVE_SIZE);
    [[maybe_unused]] const char* const volatile keeps_allocation = reserve.get();
    return g_next_wrapper(function, argument);
}

BRENVOX_ERROR_MESSAGE describe(const BRENVOX_EXCEPTION& exception) {
    return exception.message();
}

BRENVOX_ERROR_MESSAGE describe(const DDM_EXCEPTION& exception) {
    const char* text = exception.what();
    return BRENVOX_ERROR_MESSAGE(text != nullptr ? text : "");
}

void post_exception(const auto& exception) {
    try {
        msg_post(describe(exception));
    } catch (...) {
        std::fputs("Warning: An exception has been thrown but the Brenvox software was unable to report it.\n", stderr);
    }
}

void* msg_thread_wrapper(THR_THREAD_FUNC function, void* argument) {
    if (err_break_on_unhandled_exceptions()) {
        return g_next_wrapper(function, argument);
    }
    try {
        return run_with_reserve(function, argument);
    } catch (const BRENVOX_EXCEPTION& exception) {
        post_exception(exception);
    } catch (const DDM_EXCEPTION& exception) {
        post_exception(exception);
    }
    return reinterpret_cast<void*>(EXCEPTION_RESULT);
}

void start_framework(int argc, const char** argv) {
    gen_set_is_ui_process(true);
    gen_exe_init(argc, argv);
    ytcl_exe_init();
    msg_sqlite_initialize();
    msg_open_fast_debug_file();
    MSG_CRASH_REPORT_MANAGER::get_crash_report_manager()->initialize_crash_report();
    thr_set_debug_func(msg_local_vdebug_void, MSG_D::debug_messages_enabled("THR"));
}

void stop_framework() {
    msg_get_default_report()->flush_all();
    thr_set_debug_func(nullptr, false);
    msg_close_fast_debug_file();
    msg_sqlite_shutdown();
    ytcl_exe_fini();
    gen_exe_fini();
}

}  // namespace

void msg_exe_init(int argc, const char** argv) {
    // Written once only: by a later call other threads may be reading it.
    if (!msg_initialized) {
        msg_initialized = true;
    }
    if (g_start_count == 0) {
        start_framework(argc, argv);
    }
    ++g_start_count;
}

void msg_exe_fini() {
    if (--g_start_count == 0) {
        stop_framework();
    }
}

int msg_exe_main(int argc, const char** argv, int (*main_function)(int, const char**)) {
    msg_exe_init(argc, argv);
    gen_set_is_ui_process(false);
    msg_initialize_out_of_memory_handler();
    if (g_next_wrapper == nullptr) {  // a step joins the chain only once
        thr_thread_set_next_wrapper_func(msg_thread_wrapper, &g_next_wrapper);
    }
    if (cfg_is_on("mem_exe_ini_debug_break")) {
        gen_debug_break(true);
    }
    if (!msg_environment_switch_is_on("PBUILD_BUILD")) {  // a product build sends no reports
        MSG_INTERNAL_ERROR::set_cloud_notifications_flags();
        MSG_CRASH_REPORT_MANAGER::get_crash_report_manager()->set_crash_report_flags();
    }

    MAIN_CALL call{main_function, argc, argv};
    const void* result = thr_thread_wrapper(call_main, &call);
    msg_exe_fini();
    return static_cast<int>(reinterpret_cast<intptr_t>(result));
}

void msg_set_stack_size(int size) {
    thr_thread_set_stack_size(size);
}
