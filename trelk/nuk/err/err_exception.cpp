// What the library does when it is loaded and unloaded.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iostream>  // its static object builds the standard streams, which the set-up may have to flush

#include "trelk/h/brenvox_no_destructor.h"
#include "trelk/nuk/err/err_check.h"
#include "trelk/nuk/err/err_console_control.h"
#include "trelk/nuk/err/internal/err_fatal_report.h"
#include "trelk/nuk/err/internal/err_state.h"
#include "trelk/nuk/err/internal/err_symbol_tables.h"
#include "trelk/nuk/main_globals/main_check_report.h"
#include "trelk/nuk/main_globals/main_globals.h"
#include "trelk/nuk/thr/thr_drl.h"
#include "trelk/nuk/thr/thr_mutex.h"
#include "trelk/nuk/thr/thr_thread.h"

namespace {

constinit std::atomic<bool> is_initialized = false;
constinit THR_THREAD_WRAPPER_FUNC next_thread_wrapper = nullptr;

void* err_thread_wrapper(THR_THREAD_FUNC function, void* argument) {
    return next_thread_wrapper(function, argument);
}

void load_symbols(THR_DRL_HANDLE library, const char*) {
    if (library != 0) {
        err_refresh_symbol_tables();
    }
}

bool err_console_ctrl_handler(int) {
    err_ie_abort_or_exit("");
}

void set_up() {
    err_report_mutex();
    std::atexit(err_set_in_code_exit);
    thr_thread_set_next_wrapper_func(err_thread_wrapper, &next_thread_wrapper);
    thr_set_load_symbols_func(load_symbols);
    if (!err_prepare_fatal_report()) {
        err_flush_standard_output();
        std::fprintf(stderr, "\n*** Fatal Error: %s(%d) : Initialization Failed\n", __FILE__, __LINE__);
        err_ie_abort_or_exit("");
    }
}

// Keeps the library's reporters in the guard's slots for as long as it lives.
class ATTACHMENT {
public:
    ATTACHMENT() {
        set_up();
        err_add_console_handler(SIGINT, err_console_ctrl_handler);
        is_initialized = true;
        m_replaced_terminator = main_terminator_callback.exchange(err_report_termination);
        m_replaced_fault_reporter = main_seh_callback.exchange(err_report_structured_exception);
        m_replaced_check_report = main_set_check_report_func(err_report_internal_error);
    }

    ~ATTACHMENT() {
        main_set_check_report_func(m_replaced_check_report);
        main_seh_callback = m_replaced_fault_reporter;
        main_terminator_callback = m_replaced_terminator;
        is_initialized = false;
    }

private:
    MAIN_TERMINATOR_CALLBACK m_replaced_terminator;
    MAIN_SEH_CALLBACK m_replaced_fault_reporter;
    MAIN_CHECK_REPORT_FUNC m_replaced_check_report;
};

const ATTACHMENT attachment;

}  // namespace

THR_MUTEX_OBJ& err_report_mutex() {
    static BRENVOX_NO_DESTRUCTOR<THR_MUTEX_OBJ> mutex;
    return *mutex;
}

bool err_is_initialized() {
    return is_initialized;
}
