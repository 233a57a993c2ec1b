#pragma once

#include <cstdint>
#include <utility>

// Plain data in static thread-local storage, because the allocator hooks use it and other models may call malloc.
struct MEM_THREAD_STATE {
    bool in_hook = false;
    bool print_enabled = true;
    bool tracking_blocked = false;
    bool patterns_suspended = false;
    std::uint32_t id = 0;  // given at first need
    void* reserve = nullptr;

    bool is_untracked() const { return in_hook || tracking_blocked; }
};

__attribute__((tls_model("initial-exec"))) inline constinit thread_local MEM_THREAD_STATE mem_this_thread;

// Gives a flag a value until the end of the scope.
class MEM_SCOPED_FLAG {
public:
    MEM_SCOPED_FLAG(bool& flag, bool value) : m_flag(flag), m_previous(std::exchange(flag, value)) {}
    ~MEM_SCOPED_FLAG() { m_flag = m_previous; }

    MEM_SCOPED_FLAG(const MEM_SCOPED_FLAG&) = delete;
    MEM_SCOPED_FLAG& operator=(const MEM_SCOPED_FLAG&) = delete;

private:
    bool& m_flag;
    bool m_previous;
};

// Required around every use of a tracker lock outside the hooks: an allocation under the lock would come back for it.
class MEM_UNTRACKED_SCOPE : MEM_SCOPED_FLAG {
public:
    MEM_UNTRACKED_SCOPE() : MEM_SCOPED_FLAG(mem_this_thread.tracking_blocked, true) {}
};
