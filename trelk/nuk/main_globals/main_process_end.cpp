#include "trelk/nuk/main_globals/main_process_end.h"

#include <dlfcn.h>
#include <link.h>
#include <unistd.h>
#include <unwind.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>

#include "trelk/nuk/main_globals/internal/main_platform.h"

namespace {

constinit std::atomic<bool> process_is_ending = false;

void note_process_end() {
    process_is_ending.store(true);
}

// Where the C library's exit() lies, found at load, so that a thread that ends needs neither memory nor the loader's
// lock to ask whether it is inside it.
constinit uintptr_t exit_begin = 0;
constinit uintptr_t exit_end = 0;

__attribute__((constructor)) void find_exit() {
    Dl_info info = {};
    ElfW(Sym)* symbol = nullptr;
    void (*const function)(int) = std::exit;
    if (dladdr1(reinterpret_cast<void*>(function), &info, reinterpret_cast<void**>(&symbol), RTLD_DL_SYMENT) != 0 &&
        symbol != nullptr && symbol->st_size != 0) {
        exit_begin = reinterpret_cast<uintptr_t>(info.dli_saddr);
        exit_end = exit_begin + symbol->st_size;
    }
}

struct EXIT_SEARCH {
    int frames_left;
    bool found;
};

_Unwind_Reason_Code look_for_exit(_Unwind_Context* context, void* argument) {
    auto& search = *static_cast<EXIT_SEARCH*>(argument);
    int before_instruction = 0;
    uintptr_t address = _Unwind_GetIPInfo(context, &before_instruction);
    if (before_instruction == 0 && address != 0) {
        --address;  // a return address may lie just past the end of a function that ends with a call
    }
    if (address >= exit_begin && address < exit_end) {
        search.found = true;
        return _URC_END_OF_STACK;
    }
    return --search.frames_left > 0 ? _URC_NO_REASON : _URC_END_OF_STACK;
}

// exit() is a few calls up: it runs the thread-local destructors through the C library, then our own.
bool called_from_exit() {
    EXIT_SEARCH search = {.frames_left = 16, .found = false};
    if (exit_end != 0) {
        _Unwind_Backtrace(look_for_exit, &search);
    }
    return search.found;
}

// exit() runs the thread-local destructors of its calling thread before any exit handler and any static object,
// whichever thread calls it. A thread that merely ends runs them too, but not from inside exit(). On the main thread
// they run only at exit: a main thread that leaves through pthread_exit runs them when the last thread calls exit().
class THREAD_WATCH {
public:
    void arm() {}
    ~THREAD_WATCH() {
        if (gettid() == getpid() || called_from_exit()) {
            note_process_end();
        }
    }
};

thread_local THREAD_WATCH thread_watch;

// A library loaded by name from another thread has no main thread to watch at its load; that thread is watched
// once its guard starts.
__attribute__((constructor)) void watch_main_thread() {
    if (gettid() == getpid()) {
        thread_watch.arm();
    }
}

}  // namespace

bool main_process_is_ending() {
    return process_is_ending.load();
}

void main_watch_process_end() {
    std::atexit(note_process_end);
}

void main_watch_thread_end() {
    thread_watch.arm();
}
