// Threads, the chain of wrappers through which they start, thread-local variables and small thread services.
#pragma once

#include <cstdint>

#include "trelk/nuk/thr/thr_export.h"

// A thread is known by the address of its record.
struct THR_THREAD_INFO;
using THR_THREAD_ID = THR_THREAD_INFO*;

using THR_THREAD_FUNC = void* (*)(void* argument);

// A step of the start chain. It does its per-thread work, calls the function in its own next slot with the same two
// values, cleans up and returns that call's result. It never calls `function` itself.
using THR_THREAD_WRAPPER_FUNC = void* (*)(THR_THREAD_FUNC function, void* argument);

// A thread-local variable, kept in the caller's storage. 0 means "not initialised".
using THR_THREAD_VAR = uint32_t;

extern "C" {

// The thread that loaded the library: compare it with thr_thread_self() to learn whether you are on the main thread.
THR_EXPORT extern THR_THREAD_ID THR_THREAD_MAIN_ID;

// Runs function(argument) on a new thread, inside the wrapper chain. A stack size below the system's default (such as
// 0) gives the default. Hand the id to exactly one of thr_thread_wait and thr_thread_detach, or the thread's stack
// stays allocated. A thread that cannot be started is reported as an operating-system failure.
THR_EXPORT THR_THREAD_ID thr_thread_create(THR_THREAD_FUNC function, void* argument, uint32_t stack_size = 0);

// Waits for the thread's end and returns its result. The id is invalid afterwards.
THR_EXPORT void* thr_thread_wait(THR_THREAD_ID thread_id);

// Lets the thread clean up after itself. The id is invalid afterwards.
THR_EXPORT void thr_thread_detach(THR_THREAD_ID thread_id);

// Ends the calling thread, which thr_thread_create must have started, with the given result. The stack is not unwound:
// neither the destructors of live objects nor the wrappers' clean-ups run.
[[noreturn]] THR_EXPORT void thr_thread_exit(void* result);

// Null on a thread that is neither the main thread nor started by thr_thread_create.
THR_EXPORT THR_THREAD_ID thr_thread_self();

// 1 until the thread's function and wrappers have returned; after a 0, all that the thread wrote is visible.
THR_EXPORT int thr_thread_is_running(THR_THREAD_ID thread_id);

// Appends a wrapper to the chain; the first one registered runs outermost. `next_wrapper_func_ptr` is the wrapper's
// next slot: a null variable that lives as long as the process. Not thread-safe: register before starting threads.
THR_EXPORT void thr_thread_set_next_wrapper_func(THR_THREAD_WRAPPER_FUNC wrapper,
                                                 THR_THREAD_WRAPPER_FUNC* next_wrapper_func_ptr);

// Runs function(argument) on the calling thread, inside the wrapper chain. thr_thread_self() does not change.
THR_EXPORT void* thr_thread_wrapper(THR_THREAD_FUNC function, void* argument);

// Has no effect: a thread's stack size is the one given to thr_thread_create.
THR_EXPORT void thr_thread_set_stack_size(int size);

// Thread-local variables. The integer results are 0 or an errno value; a value never set reads as null.
THR_EXPORT int thr_thread_var_init(THR_THREAD_VAR* variable);
THR_EXPORT void* thr_thread_var_get(const THR_THREAD_VAR* variable);
THR_EXPORT int thr_thread_var_set(const THR_THREAD_VAR* variable, void* value);
THR_EXPORT int thr_thread_var_destroy(THR_THREAD_VAR* variable);

// The processors, among the first 64, that the process was allowed to use when the library loaded.
THR_EXPORT uintptr_t thr_get_cpu_affinity_mask();

// Restricts the calling thread to those processors of `mask` that the process may use, and returns the thread's
// previous mask. A mask that leaves none is an internal error.
THR_EXPORT uintptr_t thr_set_thread_affinity_mask(uintptr_t mask);

// Milliseconds since the system started; wraps after 49 days.
THR_EXPORT uint32_t thr_get_tick_count();

// Signals do not shorten a sleep. A duration of 0 only yields the processor.
THR_EXPORT void thr_msleep(uint32_t milliseconds);
THR_EXPORT void thr_sleep(uint32_t seconds);

// Names the calling thread for debuggers and process listings, which show the first 15 bytes.
THR_EXPORT void thr_rename_thread(const char* name);
}
