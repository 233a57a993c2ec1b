#pragma once

#include <atomic>

#include "trelk/nuk/err/err_unwinder.h"

// The default unwinder. It follows the modules' unwind tables and remembers each frame's layout, so a path that was
// walked before costs only a few loads a frame. It takes no lock of its own and may be called from allocator hooks
// and signal handlers. Settings know it as "windows" on every platform.
class ERR_EXPORT ERR_UNWINDER_WINDOWS : public ERR_UNWINDER {
public:
    ERR_UNWINDER_WINDOWS();
    ERR_UNWINDER_WINDOWS(const ERR_UNWINDER_WINDOWS& other);
    ERR_UNWINDER_WINDOWS& operator=(const ERR_UNWINDER_WINDOWS&) = default;
    ~ERR_UNWINDER_WINDOWS() override;

    [[nodiscard]] const char* get_name() const override;
    int get_stack_trace(const void** counters, int capacity, int skip, void* context) override;

    static const char* name();
    static ERR_UNWINDER* get_unwinder();

    // Never destroyed: other threads may still be capturing while the process exits.
    static ERR_UNWINDER_WINDOWS& windows_unwinder_singleton;

private:
    static int get_cached_stack_trace(const void** counters, int capacity, int skip);

    static std::atomic<int> s_reference_count;
};
