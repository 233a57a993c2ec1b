#pragma once

#include <mutex>

// Serialises set-up, tear-down, the reserves and the out-of-memory sequence. Its owner may enter it again.
class MEM_MANAGER_LOCK {
public:
    void lock() {
        m_mutex.lock();
        ++m_depth;
    }

    void unlock() {
        --m_depth;
        m_mutex.unlock();
    }

    // For a thread that will never return to the places where it entered, if there are any.
    void release_all_entries() {
        lock();
        for (int entries = m_depth; entries > 0; --entries) {
            unlock();
        }
    }

private:
    std::recursive_mutex m_mutex;
    int m_depth = 0;
};

MEM_MANAGER_LOCK& mem_manager_lock();
