#include "trelk/h/ktl_callback_sys.h"

#include <algorithm>

#include "trelk/nuk/msg/internal/msg_check.h"

namespace KTL {

OBSERVER_BASE::~OBSERVER_BASE() {
    // Detaching erases the manager's entry.
    for (auto next = m_active_callback_mgrs.begin(); next != m_active_callback_mgrs.end();) {
        (next++)->first->detach(this);
    }
    MSG_CHECK(m_active_callback_mgrs.empty());
}

CALLBACK_MANAGER_BASE::CALLBACK_MANAGER_BASE(size_t num_events, bool owns_observers)
    : m_events(num_events), m_num_events(num_events), m_owns_observers(owns_observers) {}

CALLBACK_MANAGER_BASE::~CALLBACK_MANAGER_BASE() {
    for (const OBSERVER_LIST& observers : m_events) {
        // Either way the observer leaves the lists of all events.
        while (!observers.empty()) {
            if (m_owns_observers) {
                delete observers.back();
            } else {
                detach(observers.back());
            }
        }
    }
}

void CALLBACK_MANAGER_BASE::attach(OBSERVER_BASE* observer, size_t e) {
    if (!is_attached(observer, e)) {
        m_events[e].push_back(observer);
        ++observer->m_active_callback_mgrs[this];
    }
}

bool CALLBACK_MANAGER_BASE::is_attached(const OBSERVER_BASE* observer, size_t e) const {
    const OBSERVER_LIST& observers = observers_of(e);
    return std::ranges::find(observers, observer) != observers.end();
}

const CALLBACK_MANAGER_BASE::OBSERVER_LIST& CALLBACK_MANAGER_BASE::observers_of(size_t e) const {
    MSG_CHECK(e < m_num_events);
    return m_events[e];
}

void CALLBACK_MANAGER_BASE::detach(OBSERVER_BASE* observer) {
    auto& managers = observer->m_active_callback_mgrs;
    for (OBSERVER_LIST& observers : m_events) {
        if (std::erase(observers, observer) == 0) {
            continue;
        }
        const auto link = managers.find(this);
        MSG_CHECK_TEXT(link != managers.end(), "i != m_active_callback_mgrs.end()");
        if (--link->second == 0) {
            managers.erase(link);
        }
    }
}

}  // namespace KTL
