#pragma once

#include <string_view>
#include <utility>

#include "trelk/nuk/osi/osi_export.h"

// Owns a file descriptor, or none, and closes it.
class OSI_EXPORT OSI_DESCRIPTOR {
public:
    OSI_DESCRIPTOR() = default;
    explicit OSI_DESCRIPTOR(int descriptor) : m_descriptor(descriptor) {}
    OSI_DESCRIPTOR(OSI_DESCRIPTOR&& other) noexcept : m_descriptor(other.release()) {}
    OSI_DESCRIPTOR& operator=(OSI_DESCRIPTOR&& other) noexcept {
        reset(other.release());
        return *this;
    }
    ~OSI_DESCRIPTOR() { reset(); }

    explicit operator bool() const { return m_descriptor >= 0; }
    [[nodiscard]] int get() const { return m_descriptor; }
    [[nodiscard]] int release() { return std::exchange(m_descriptor, -1); }

    // Closes the present descriptor, leaving errno as it was, and takes over the given one.
    void reset(int descriptor = -1);

private:
    int m_descriptor = -1;
};

// Keeps a descriptor that was opened elsewhere (by the C or C++ library) from the programs that this process starts.
// False, with errno set, when the descriptor is not open.
OSI_EXPORT bool osi_close_on_exec(int descriptor);

// Writes all the bytes, through interruptions and short writes; false, with errno set, when that fails.
// Safe inside a signal handler.
OSI_EXPORT bool osi_write_all(int descriptor, std::string_view bytes);
