#pragma once

#include <atomic>
#include <cstdint>

#include "trelk/nuk/mem/tracking/internal/mem_spin_lock.h"

// A spinning reader/writer lock: it admits any number of mice (shared) or one cat (exclusive), and a waiting cat
// keeps new mice out. Not recursive.
class MEM_GATE {
public:
    void lock();
    void unlock();
    void lock_shared();
    void unlock_shared();

private:
    bool try_admit_cat();
    bool try_admit_mouse();

    MEM_SPIN_LOCK m_lock;
    std::int32_t m_cats BRENVOX_GUARDED_BY(m_lock) = 0;
    std::int32_t m_mice BRENVOX_GUARDED_BY(m_lock) = 0;
    std::atomic<std::int32_t> m_cats_approaching = 0;
};
