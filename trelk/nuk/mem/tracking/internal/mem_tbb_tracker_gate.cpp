#include "trelk/nuk/mem/tracking/internal/mem_tbb_tracker_gate.h"

#include "trelk/nuk/mem/internal/mem_check.h"
#include "trelk/nuk/thr/thr_std_mutex.h"

bool MEM_GATE::try_admit_cat() {
    const THR_SCOPED_LOCK lock(m_lock);
    if (m_cats != 0 || m_mice != 0) {
        return false;
    }
    m_cats = 1;
    return true;
}

bool MEM_GATE::try_admit_mouse() {
    if (m_cats_approaching != 0) {
        return false;
    }
    const THR_SCOPED_LOCK lock(m_lock);
    if (m_cats != 0) {
        return false;
    }
    ++m_mice;
    return true;
}

void MEM_GATE::lock() {
    ++m_cats_approaching;
    for (MEM_BACKOFF backoff; !try_admit_cat();) {
        backoff.wait();
    }
    MEM_CHECK_TEXT(--m_cats_approaching >= 0, "catsApproaching >= 0");
}

void MEM_GATE::unlock() {
    const THR_SCOPED_LOCK lock(m_lock);
    MEM_CHECK_TEXT(m_mice == 0, "mice == 0");
    MEM_CHECK_TEXT(--m_cats == 0, "cats == 0");
}

void MEM_GATE::lock_shared() {
    for (MEM_BACKOFF backoff; !try_admit_mouse();) {
        backoff.wait();
    }
}

void MEM_GATE::unlock_shared() {
    const THR_SCOPED_LOCK lock(m_lock);
    MEM_CHECK_TEXT(m_cats == 0, "cats == 0");
    MEM_CHECK_TEXT(--m_mice >= 0, "mice >= 0");
}
