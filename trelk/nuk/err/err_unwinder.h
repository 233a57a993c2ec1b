#pragma once

#include "trelk/nuk/err/err_export.h"

// Captures the program counters of a stack.
class ERR_EXPORT ERR_UNWINDER {
public:
    virtual ~ERR_UNWINDER();

    [[nodiscard]] virtual const char* get_name() const = 0;

    // Stores up to capacity counters, innermost first, and returns their number; unused entries become null.
    // Each counter points into its call instruction.
    //
    // With a null context the calling thread is walked: the first frame is this function's own, and the innermost
    // skip frames are left out. With a ucontext_t* the walk starts at the interrupted instruction and skips nothing.
    virtual int get_stack_trace(const void** counters, int capacity, int skip, void* context) = 0;

    // Knows "windows" and "tester"; null, "" and "default" name the default one. Returns null for any other name.
    // The unwinders live as long as the process.
    static ERR_UNWINDER* get_unwinder(const char* name);
    static ERR_UNWINDER* get_default_unwinder();
};
