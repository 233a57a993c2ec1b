// Last steps of a failing process, which must not wait for a lock that the failed code may hold.
#pragma once

#include <cstdio>

#include "trelk/nuk/main_globals/main_globals.h"
#include "trelk/nuk/main_globals/main_globals_export.h"

// Flushes a stream ahead of a fatal report. Gives up, and returns false, when another thread keeps the stream locked
// for a second: that thread may never let go, and the report matters more than the buffered output. The flush itself
// is bounded as MAIN_WRITE_DEADLINE bounds it: the output that a stalled reader has not taken by then is dropped.
MAIN_GLOBALS_EXPORT bool main_flush_unless_held(FILE* stream);

// Runs `handler` on the calling thread `seconds` from now, and every `seconds` after that when it `repeats`, until
// destroyed, through `signal_number`, which nothing else may use. The handler runs on the thread's alternate stack,
// and a system call that it interrupts returns with EINTR. Safe inside a signal handler.
class MAIN_GLOBALS_EXPORT MAIN_THREAD_ALARM {
public:
    MAIN_THREAD_ALARM(int signal_number, void (*handler)(int), long seconds, bool repeats = false);
    ~MAIN_THREAD_ALARM();
    MAIN_THREAD_ALARM(const MAIN_THREAD_ALARM&) = delete;
    MAIN_THREAD_ALARM& operator=(const MAIN_THREAD_ALARM&) = delete;

private:
    int m_timer = -1;  // the kernel's timer, -1 when none could be made
};

// While it lives, a write of the calling thread is interrupted every second: one that made progress returns a short
// count, and the standard streams go on writing the rest; one that made none fails with EINTR, and a stream drops
// what it had buffered. So a pipe whose reader has stopped, as the reader of `prog | less` does while it waits for a
// key, costs a failing process a second at most, and a reader that is merely slow still gets everything. A signal of
// its own, which nothing else uses, does the interrupting. Safe inside a signal handler.
class MAIN_GLOBALS_EXPORT MAIN_WRITE_DEADLINE {
public:
    MAIN_WRITE_DEADLINE();

private:
    MAIN_THREAD_ALARM m_alarm;
};

// Takes the stream's lock as main_flush_unless_held does, for a caller that has more to flush under it; it releases
// the lock with funlockfile. A stream given up once is given up at once from then on, so that a fatal road that
// flushes several times waits only once.
MAIN_GLOBALS_EXPORT bool main_lock_unless_held(FILE* stream);

// Ends the process, with exit code 2 unless told otherwise, and flushes nothing: runs no exit handler and destroys no
// static object. Safe inside a signal handler. Every path of the framework that ends a process without the standard's
// exit ends it here, after flushing what it wants flushed itself.
[[noreturn]] MAIN_GLOBALS_EXPORT void main_exit_at_once(int exit_code = MAIN_FATAL_EXIT_CODE);
