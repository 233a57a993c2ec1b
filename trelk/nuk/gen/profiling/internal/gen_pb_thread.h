#pragma once

#include <atomic>
#include <thread>

namespace GEN_PB {

// The thread that owns the bins, or the empty id. Every entry point tests it before touching any other state, which
// is why that state needs no lock.
extern std::atomic<std::thread::id> l_gen_pb_thread;

inline bool on_profiling_thread() {
    return l_gen_pb_thread.load() == std::this_thread::get_id();
}

// A state that must not occur. A customer build stops profiling and returns; any other reports an internal error.
void consistency_failure(const char* text, const char* file, int line);

}  // namespace GEN_PB

#define GEN_PB_FAIL(text) ::GEN_PB::consistency_failure(text, __FILE__, __LINE__)

// The condition's value. When it is false, profiling has been stopped and the caller should give up.
#define GEN_PB_HOLDS(condition, text) ((condition) || (GEN_PB_FAIL(text), false))
