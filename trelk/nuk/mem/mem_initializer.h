#pragma once

#include <atomic>
#include <cstdint>

#include "trelk/nuk/mem/mem_export.h"

// Registers a library with the memory manager for as long as the library is loaded; the build gives each one such
// object. The first in the process sets the manager up, and the last to go writes the tracking logs.
// With MEM_PRINT_LIB_LOAD in the environment each prints its tag as it comes and goes.
class MEM_EXPORT MEM_INITIALIZER {
public:
    // The tag is not copied and must outlive the object.
    explicit MEM_INITIALIZER(const char* tag = nullptr);
    ~MEM_INITIALIZER();

    MEM_INITIALIZER(const MEM_INITIALIZER&) = delete;
    // Takes over the other object's tag; the count of live objects stays as it is.
    MEM_INITIALIZER& operator=(const MEM_INITIALIZER&) = default;

    static std::atomic<std::uint64_t> s_init_counter;  // live objects

private:
    const char* m_tag;
};
