#include "trelk/nuk/main_globals/main_process_end.h"

#include <unistd.h>

#include <atomic>
#include <cstdlib>

namespace {

constinit std::atomic<bool> process_is_ending = false;

void note_process_end() {
    process_is_ending.store(true);
}

// exit() runs the thread-local destructors of its calling thread before any exit handler. On the main thread that
// happens only at exit: a main thread that leaves through pthread_exit runs them when the last thread calls exit().
// Exits from other threads rely on the handlers that the modules register.
class MAIN_THREAD_WATCH {
public:
    void arm() {}
    ~MAIN_THREAD_WATCH() { note_process_end(); }
};

thread_local MAIN_THREAD_WATCH main_thread_watch;

// A library loaded by name from another thread has no main thread to watch at its load.
__attribute__((constructor)) void watch_main_thread() {
    if (gettid() == getpid()) {
        main_thread_watch.arm();
    }
}

}  // namespace

bool main_process_is_ending() {
    return process_is_ending.load();
}

void main_watch_process_end() {
    std::atexit(note_process_end);
}
