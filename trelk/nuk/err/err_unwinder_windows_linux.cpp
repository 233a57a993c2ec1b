#define UNW_LOCAL_ONLY
#include <libunwind.h>

#include <algorithm>
#include <boost/container/small_vector.hpp>

#include "trelk/nuk/err/err_unwinder_windows.h"
#include "trelk/nuk/err/internal/err_symbol_tables.h"

namespace {

// A deeper capture takes its scratch list from the heap.
constexpr size_t FRAMES_WITHOUT_ALLOCATION = 512;

// A union does not destroy its member.
union IMMORTAL_UNWINDER {
    IMMORTAL_UNWINDER() : unwinder() {}
    ~IMMORTAL_UNWINDER() {}

    ERR_UNWINDER_WINDOWS unwinder;
};

// Built before the library's set-up, which hands it to the default stack walker.
__attribute__((init_priority(200))) IMMORTAL_UNWINDER default_instance;

// A return address may already belong to the next line or function.
const void* call_before(uintptr_t return_address) {
    return reinterpret_cast<const void*>(return_address - 1);
}

// A call through a null pointer stops where there are no unwind tables, with the return address on top of the stack.
void step_back_from_null_call(gregset_t& registers) {
    if (registers[REG_RIP] == 0 && registers[REG_RSP] != 0) {
        const uintptr_t return_address = *reinterpret_cast<const uintptr_t*>(registers[REG_RSP]);
        registers[REG_RIP] = reinterpret_cast<greg_t>(call_before(return_address));
        registers[REG_RSP] += sizeof return_address;
    }
}

int walk_saved_context(const void** counters, int capacity, const ucontext_t& saved) {
    // The kernel's record is shorter than the C library's type, so only the registers are taken.
    unw_context_t context = {};
    context.uc_mcontext = saved.uc_mcontext;
    step_back_from_null_call(context.uc_mcontext.gregs);
    unw_cursor_t cursor;
    if (unw_init_local2(&cursor, &context, UNW_INIT_SIGNAL_FRAME) != 0) {
        return 0;
    }
    int count = 0;
    unw_word_t counter = 0;
    while (count < capacity && unw_get_reg(&cursor, UNW_REG_IP, &counter) == 0 && counter != 0) {
        counters[count] = count == 0 ? reinterpret_cast<const void*>(counter) : call_before(counter);
        if (++count < capacity && unw_step(&cursor) <= 0) {
            break;
        }
    }
    return count;
}

}  // namespace

constinit std::atomic<int> ERR_UNWINDER_WINDOWS::s_reference_count = 0;
constinit ERR_UNWINDER_WINDOWS& ERR_UNWINDER_WINDOWS::windows_unwinder_singleton = default_instance.unwinder;

ERR_UNWINDER_WINDOWS::ERR_UNWINDER_WINDOWS() {
    ++s_reference_count;
}

ERR_UNWINDER_WINDOWS::ERR_UNWINDER_WINDOWS(const ERR_UNWINDER_WINDOWS&) : ERR_UNWINDER_WINDOWS() {}

ERR_UNWINDER_WINDOWS::~ERR_UNWINDER_WINDOWS() {
    if (--s_reference_count == 0) {
        err_release_symbol_tables();
    }
}

const char* ERR_UNWINDER_WINDOWS::name() {
    return "windows";
}

const char* ERR_UNWINDER_WINDOWS::get_name() const {
    return name();
}

ERR_UNWINDER* ERR_UNWINDER_WINDOWS::get_unwinder() {
    return &windows_unwinder_singleton;
}

// Callers count frames, so this one is never inlined and makes no tail call.
__attribute__((noinline)) int ERR_UNWINDER_WINDOWS::get_stack_trace(const void** counters, int capacity, int skip,
                                                                    void* context) {
    if (capacity <= 0) {
        return 0;
    }
    const int count = context != nullptr ? walk_saved_context(counters, capacity, *static_cast<ucontext_t*>(context))
                                         : get_cached_stack_trace(counters, capacity, skip);
    std::fill(counters + count, counters + capacity, nullptr);
    return count;
}

__attribute__((noinline)) int ERR_UNWINDER_WINDOWS::get_cached_stack_trace(const void** counters, int capacity,
                                                                           int skip) try {
    const size_t first = static_cast<size_t>(std::max(skip, 0)) + 1;  // this function's own frame goes too
    boost::container::small_vector<void*, FRAMES_WITHOUT_ALLOCATION> frames(first + capacity,
                                                                            boost::container::default_init);
    const size_t depth = std::max(unw_backtrace(frames.data(), static_cast<int>(frames.size())), 0);
    int count = 0;
    for (size_t index = first; index < depth && frames[index] != nullptr; ++index) {
        counters[count++] = call_before(reinterpret_cast<uintptr_t>(frames[index]));
    }
    return count;
} catch (const std::exception&) {
    return 0;
}
