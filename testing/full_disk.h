#pragma once

#include <cstdint>

namespace brenvox_testing {

// Makes this process see a disk that fills up: until the object dies, a write that would take any file past `room`
// bytes fails with EFBIG ("File too large") instead of ending the process with SIGXFSZ. A child that is started
// meanwhile inherits both the limit and the ignored signal, and keeps them after the object dies. Failures throw.
class FULL_DISK {
public:
    explicit FULL_DISK(uint64_t room);
    ~FULL_DISK();
    FULL_DISK(const FULL_DISK&) = delete;
    FULL_DISK& operator=(const FULL_DISK&) = delete;

private:
    uint64_t m_old_room;
    void (*m_old_handler)(int);
};

}  // namespace brenvox_testing
