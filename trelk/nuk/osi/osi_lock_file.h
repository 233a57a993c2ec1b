#pragma once

#include <string>

#include "trelk/nuk/osi/osi_descriptor.h"

// An exclusive lock on a file that exists for that purpose alone. Two objects exclude each other, whether they are in
// one process or in two. The lock dies with its process, so the file of a killed owner blocks nobody.
// Not thread-safe: each thread uses an object of its own.
class OSI_EXPORT OSI_LOCK_FILE {
public:
    enum class RESULT {
        LOCKED,
        BUSY,    // somebody else holds it
        FAILED,  // the file cannot be made or locked; errno tells why
    };

    OSI_LOCK_FILE() = default;
    OSI_LOCK_FILE(OSI_LOCK_FILE&&) noexcept = default;
    OSI_LOCK_FILE& operator=(OSI_LOCK_FILE&& other) noexcept;
    ~OSI_LOCK_FILE() { unlock(); }

    // Creates the file if need be and locks it, without waiting. Takes the result of osi_native_path.
    // A lock that this object held before is released first.
    [[nodiscard]] RESULT try_lock(const std::string& native_path);

    // Removes the file and releases the lock, if it is held.
    void unlock();

    [[nodiscard]] bool is_locked() const { return static_cast<bool>(m_file); }

private:
    OSI_DESCRIPTOR m_file;
    std::string m_native_path;
};
