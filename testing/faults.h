// Ways to crash, for programs that test what happens then.
#pragma once

namespace brenvox_testing {

__attribute__((noinline, no_sanitize("undefined", "thread"))) inline void write_to_null() {
    volatile int* volatile nowhere = nullptr;
    *nowhere = 1;
}

__attribute__((noinline, no_sanitize("undefined"))) inline void divide_by_zero() {
    volatile int number = 7;
    volatile int zero = 0;
    number = number / zero;
}

__attribute__((noinline)) inline void overflow_the_stack() {
    volatile char frame[1024];
    frame[0] = 1;
    if (frame[0] != 0) {
        overflow_the_stack();
    }
    frame[1] = 1;
}

}  // namespace brenvox_testing
