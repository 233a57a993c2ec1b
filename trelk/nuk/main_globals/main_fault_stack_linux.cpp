// The stacks on which fault handlers run, so that a thread whose own stack is used up can still report it.
#include <dlfcn.h>
#include <pthread.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <memory>
#include <mutex>
#include <new>
#include <vector>

#include "trelk/nuk/main_globals/internal/main_platform.h"
#include "trelk/nuk/main_globals/main_module_guard.h"

namespace {

// One look-up of a source line alone takes about 160 KB.
constexpr size_t STACK_SIZE = 512 * 1024;
constexpr size_t GUARD_SIZE = 4096;
constexpr size_t MAPPING_SIZE = GUARD_SIZE + STACK_SIZE;

// The stacks of threads that are ending. A thread is not done when its key's destructor runs: the destructors of other
// keys may follow, and may overflow too. So a stack is unmapped only once the system no longer knows its thread.
struct RETIRED_STACK {
    void* mapping;
    size_t size;
    pid_t thread;
};

// The alternate stack that the thread had before, such as a sanitizer's, which its owner unmaps at the thread's end.
constinit thread_local stack_t replaced_stack = {.ss_sp = nullptr, .ss_flags = SS_DISABLE, .ss_size = 0};

constinit std::mutex retired_mutex;
constinit std::vector<RETIRED_STACK>* retired_stacks = nullptr;  // never freed: threads end while the process exits

bool has_ended(pid_t thread) {
    return syscall(SYS_tgkill, getpid(), thread, 0) != 0 && errno == ESRCH;
}

void unmap_stacks_of_ended_threads() {
    const std::lock_guard lock(retired_mutex);
    if (retired_stacks != nullptr) {
        std::erase_if(*retired_stacks, [](const RETIRED_STACK& stack) {
            return has_ended(stack.thread) && munmap(stack.mapping, stack.size) == 0;
        });
    }
}

void retire_fault_stack(void* mapping) {
    const int interrupted_errno = errno;
    size_t retired_size = MAPPING_SIZE;
    if ((replaced_stack.ss_flags & SS_DISABLE) == 0) {
#ifdef BRENVOX_SANITIZED
        // The sanitizer unmaps whatever stack is in place when it lets the thread go, which is after the other
        // destructors of thread-specific data. Those may overflow too, and reporting that needs far more than the
        // sanitizer's own small stack. So the sanitizer takes this one over, and its own, never to be used again,
        // goes now. Only the guard page is left to unmap.
        munmap(replaced_stack.ss_sp, replaced_stack.ss_size);
        retired_size = GUARD_SIZE;
#else
        // The owner of a stack that this one replaced takes whatever stack is in place when it cleans up, and its
        // own stack is its to unmap. Without such an owner this stack stays in place to the thread's very end.
        sigaltstack(&replaced_stack, nullptr);
#endif
    }
    {
        const std::lock_guard lock(retired_mutex);
        if (retired_stacks == nullptr) {
            retired_stacks = new (std::nothrow) std::vector<RETIRED_STACK>;
        }
        try {
            if (retired_stacks != nullptr) {
                retired_stacks->push_back({mapping, retired_size, static_cast<pid_t>(syscall(SYS_gettid))});
            }
        } catch (const std::bad_alloc&) {
            // Without memory to note it, the stack stays for good.
        }
    }
    unmap_stacks_of_ended_threads();
    errno = interrupted_errno;
}

void release_at_thread_end(void* mapping) {
    static pthread_key_t key;
    static const bool has_key = pthread_key_create(&key, retire_fault_stack) == 0;
    if (has_key) {
        pthread_setspecific(key, mapping);
    }
}

}  // namespace

void main_provide_fault_stack() {
    stack_t present = {};
    sigaltstack(nullptr, &present);
    if ((present.ss_flags & SS_DISABLE) == 0 && present.ss_size >= STACK_SIZE) {
        return;
    }
    unmap_stacks_of_ended_threads();
    void* mapping = mmap(nullptr, MAPPING_SIZE, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_STACK, -1, 0);
    if (mapping == MAP_FAILED) {
        return;
    }
    const stack_t stack = {.ss_sp = static_cast<char*>(mapping) + GUARD_SIZE, .ss_flags = 0, .ss_size = STACK_SIZE};
    if (mprotect(mapping, GUARD_SIZE, PROT_NONE) != 0 || sigaltstack(&stack, &replaced_stack) != 0) {
        munmap(mapping, MAPPING_SIZE);
        return;
    }
    release_at_thread_end(mapping);
}

// The sanitizers must see thread creation first.
#ifndef BRENVOX_SANITIZED

namespace {

using CREATE_FUNC = int (*)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);

struct THREAD_START {
    void* (*function)(void*);
    void* argument;
};

void* start_guarded_thread(void* record) {
    module_guard_thread_init();
    const THREAD_START start = *std::unique_ptr<THREAD_START>(static_cast<THREAD_START*>(record));
    return start.function(start.argument);
}

}  // namespace

// Stands in front of the C library's function, so that the threads of other libraries are guarded too.
extern "C" MAIN_GLOBALS_EXPORT int pthread_create(pthread_t* thread, const pthread_attr_t* attributes,
                                                  void* (*function)(void*), void* argument) noexcept {
    // Not a guarded static: dlsym takes the loader's lock, which a caller in a library's initialiser already holds.
    constinit static std::atomic<CREATE_FUNC> create = nullptr;
    if (create == nullptr) {
        create = reinterpret_cast<CREATE_FUNC>(dlsym(RTLD_NEXT, "pthread_create"));
    }
    auto* record = new (std::nothrow) THREAD_START{function, argument};
    if (record == nullptr) {
        return EAGAIN;
    }
    const int error = create.load()(thread, attributes, start_guarded_thread, record);
    if (error != 0) {
        delete record;
    }
    return error;
}

#endif
