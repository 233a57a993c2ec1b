#include "trelk/nuk/main_globals/main_thread_stack.h"

#include <pthread.h>

#include <cstdint>

namespace {

// 0 when it is not known.
uintptr_t lowest_stack_address() {
    pthread_attr_t attributes;
    void* lowest = nullptr;
    if (pthread_getattr_np(pthread_self(), &attributes) == 0) {
        size_t size = 0;
        pthread_attr_getstack(&attributes, &lowest, &size);
        pthread_attr_destroy(&attributes);
    }
    return reinterpret_cast<uintptr_t>(lowest);
}

thread_local const uintptr_t t_lowest = lowest_stack_address();

}  // namespace

bool main_thread_stack_is_low(size_t reserve) {
    return reinterpret_cast<uintptr_t>(__builtin_frame_address(0)) - t_lowest < reserve;
}

uintptr_t main_thread_stack_limit(size_t reserve) {
    return t_lowest != 0 ? t_lowest + reserve : 0;
}
