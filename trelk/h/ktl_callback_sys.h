// Subjects and observers that may be destroyed in either order: each side undoes its links to the other.
// Nothing is locked; one thread uses a manager and its observers. For the message library and those above it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "trelk/nuk/msg/msg_export.h"

namespace KTL {

class CALLBACK_MANAGER_BASE;

class MSG_EXPORT OBSERVER_BASE {
public:
    OBSERVER_BASE() = default;
    OBSERVER_BASE(const OBSERVER_BASE&) = delete;
    OBSERVER_BASE& operator=(const OBSERVER_BASE&) = delete;

    // Detaches the observer from every manager.
    virtual ~OBSERVER_BASE();

private:
    friend class CALLBACK_MANAGER_BASE;

    // For each manager, the number of its events that this observer is attached to.
    std::map<CALLBACK_MANAGER_BASE*, int32_t> m_active_callback_mgrs;
};

// The part of CALLBACK_MANAGER that does not depend on the observers' interface.
class MSG_EXPORT CALLBACK_MANAGER_BASE {
public:
    CALLBACK_MANAGER_BASE(const CALLBACK_MANAGER_BASE&) = delete;
    CALLBACK_MANAGER_BASE& operator=(const CALLBACK_MANAGER_BASE&) = delete;

protected:
    using OBSERVER_LIST = std::vector<OBSERVER_BASE*>;

    CALLBACK_MANAGER_BASE(size_t num_events, bool owns_observers);
    ~CALLBACK_MANAGER_BASE();

    void attach(OBSERVER_BASE* observer, size_t e);
    bool is_attached(const OBSERVER_BASE* observer, size_t e) const;
    const OBSERVER_LIST& observers_of(size_t e) const;

private:
    friend class OBSERVER_BASE;

    void detach(OBSERVER_BASE* observer);

    std::vector<OBSERVER_LIST> m_events;
    size_t m_num_events;
    bool m_owns_observers;
};

// A fixed number of events, each with its observers. An event number out of range is an internal error.
template <class OBSERVER>
class CALLBACK_MANAGER : private CALLBACK_MANAGER_BASE {
public:
    // A manager that owns its observers deletes them with itself.
    CALLBACK_MANAGER(size_t num_events, bool owns_observers) : CALLBACK_MANAGER_BASE(num_events, owns_observers) {}

    // Attaching twice is the same as attaching once.
    void attach(OBSERVER* observer, size_t e) { CALLBACK_MANAGER_BASE::attach(observer, e); }

    // Calls function(observer, argument) in the order of attachment. The function may destroy observers.
    template <class FUNCTION, class ARGUMENT>
    void notify(size_t e, FUNCTION function, ARGUMENT argument) {
        for (OBSERVER_BASE* observer : OBSERVER_LIST(observers_of(e))) {
            if (is_attached(observer, e)) {
                std::invoke(function, static_cast<OBSERVER*>(observer), argument);
            }
        }
    }
};

}  // namespace KTL
