#include "trelk/nuk/thr/thr_thread.h"

#include <atomic>
#include <csetjmp>
#include <new>

#include "trelk/nuk/main_globals/main_module_guard.h"
#include "trelk/nuk/thr/internal/thr_native_thread.h"
#include "trelk/nuk/thr/internal/thr_report.h"

struct THR_THREAD_INFO {
    // The record of a detached thread is freed by whichever of the two comes second.
    enum EVENT : unsigned { FINISHED = 1, DETACHED = 2 };

    THR_THREAD_FUNC function = nullptr;
    void* argument = nullptr;
    void* result = nullptr;
    std::atomic<unsigned> events = 0;
    THR_NATIVE_THREAD m_thread_handle{};
    std::jmp_buf exit_point{};
};

constinit THR_THREAD_ID THR_THREAD_MAIN_ID = nullptr;

namespace {

constinit thread_local THR_THREAD_ID current_thread = nullptr;

void* terminal_step(THR_THREAD_FUNC function, void* argument) {
    return function(argument);
}

constinit THR_THREAD_WRAPPER_FUNC chain_head = terminal_step;
constinit THR_THREAD_WRAPPER_FUNC* chain_tail = &chain_head;

// Gives the thread that loads the library its identity.
class MAIN_THREAD {
public:
    MAIN_THREAD() { THR_THREAD_MAIN_ID = current_thread = &m_record; }
    ~MAIN_THREAD() { THR_THREAD_MAIN_ID = current_thread = nullptr; }

private:
    THR_THREAD_INFO m_record;
};
MAIN_THREAD main_thread;

void note_event(THR_THREAD_ID thread, THR_THREAD_INFO::EVENT event) {
    if (thread->events.fetch_or(event, std::memory_order_acq_rel) != 0) {
        delete thread;
    }
}

// No catch-all here: an uncaught exception must reach the terminate handler with its stack still in place.
void* thr_thread_begin(void* record) {
    auto* const info = static_cast<THR_THREAD_ID>(record);
    THR_CHECK(info != 0);
    current_thread = info;
    if (setjmp(info->exit_point) == 0) {
        info->result = thr_thread_wrapper(info->function, info->argument);
    }
    note_event(info, THR_THREAD_INFO::FINISHED);
    return nullptr;
}

}  // namespace

THR_THREAD_ID thr_thread_create(THR_THREAD_FUNC function, void* argument, uint32_t stack_size) {
    auto* info = new (std::nothrow) THR_THREAD_INFO{function, argument};
    THR_CHECK(info);
    if (!info->m_thread_handle.start(thr_thread_begin, info, stack_size)) {
        THR_OS_FAILURE("create a thread", "pthread_create(&m_thread, &attributes, thr_thread_begin, info)");
        info->events = THR_THREAD_INFO::FINISHED;
    }
    return info;
}

void* thr_thread_wait(THR_THREAD_ID thread_id) {
    THR_CHECK(thread_id);
    if (!thread_id->m_thread_handle.join()) {
        THR_OS_FAILURE("shut down a thread", "pthread_join(thread_id->m_thread_handle, nullptr)");
    }
    void* const result = thr_thread_is_running(thread_id) ? nullptr : thread_id->result;
    // Frees the record, unless the wait failed and the thread runs on.
    note_event(thread_id, THR_THREAD_INFO::DETACHED);
    return result;
}

void thr_thread_detach(THR_THREAD_ID thread_id) {
    THR_CHECK(thread_id);
    if (!thread_id->m_thread_handle.detach()) {
        THR_OS_FAILURE("detach a thread", "pthread_detach(thread_id->m_thread_handle)");
    }
    note_event(thread_id, THR_THREAD_INFO::DETACHED);
}

// Jumps, because the system's own thread exit unwinds the stack and aborts in a catch-all that does not rethrow.
void thr_thread_exit(void* result) {
    THR_THREAD_ID info = current_thread;
    THR_CHECK(info != 0 && info != THR_THREAD_MAIN_ID);
    info->result = result;
    std::longjmp(info->exit_point, 1);
}

THR_THREAD_ID thr_thread_self() {
    return current_thread;
}

int thr_thread_is_running(THR_THREAD_ID thread_id) {
    THR_CHECK(thread_id);
    return (thread_id->events.load(std::memory_order_acquire) & THR_THREAD_INFO::FINISHED) == 0;
}

void thr_thread_set_next_wrapper_func(THR_THREAD_WRAPPER_FUNC wrapper, THR_THREAD_WRAPPER_FUNC* next_wrapper_func_ptr) {
    THR_CHECK(*next_wrapper_func_ptr == 0);
    *next_wrapper_func_ptr = terminal_step;
    *chain_tail = wrapper;
    chain_tail = next_wrapper_func_ptr;
}

void* thr_thread_wrapper(THR_THREAD_FUNC function, void* argument) {
    module_guard_thread_init();
    return chain_head(function, argument);
}

void thr_thread_set_stack_size(int /*size*/) {}
