#pragma once

#include <immintrin.h>

#include <atomic>
#include <thread>

#include "trelk/h/brenvox_thread_annotations.h"

// The wait between two attempts: 1, 2, 4, 8 and 16 pauses, then a yield each time.
class MEM_BACKOFF {
public:
    void wait() {
        if (m_pauses > MAX_PAUSES) {
            std::this_thread::yield();
            return;
        }
        for (int i = 0; i < m_pauses; ++i) {
            _mm_pause();
        }
        m_pauses *= 2;
    }

private:
    static constexpr int MAX_PAUSES = 16;
    int m_pauses = 1;
};

// One byte, not recursive.
class BRENVOX_CAPABILITY("spin lock") MEM_SPIN_LOCK {
public:
    void lock() BRENVOX_ACQUIRE() {
        for (MEM_BACKOFF backoff; m_taken.exchange(true, std::memory_order_acquire);) {
            backoff.wait();
        }
    }

    void unlock() BRENVOX_RELEASE() { m_taken.store(false, std::memory_order_release); }

private:
    std::atomic<bool> m_taken = false;
};
