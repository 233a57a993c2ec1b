#include "tov/dcl/set/dcl_selection_set.h"

template class DCL_OBSERVABLE_INTERFACE<DCL_SELECTION_OBS>;

DCL_SELECTION_SET::DCL_SELECTION_SET() : DCL_OBJECT_SET("global") {}

DCL_SELECTION_SET::~DCL_SELECTION_SET() = default;

DCL_SELECTION_SET& DCL_SELECTION_SET::get_global() {
    static DCL_SELECTION_SET selection;
    return selection;
}

bool DCL_SELECTION_SET::select(DCL_STRING_ID id, bool clear_first, bool notify) {
    enable_notify(false);
    if (clear_first) {
        DCL_OBJECT_SET::clear();
    }
    const bool changed = add(id) || m_current != id;
    m_current = std::move(id);
    enable_notify(true);
    notify_selection_changed(changed && notify);
    return changed;
}

bool DCL_SELECTION_SET::deselect(const DCL_STRING_ID& id, bool notify) {
    enable_notify(false);
    const bool removed = remove(id);
    enable_notify(true);
    notify_selection_changed(removed && notify);
    return removed;
}

void DCL_SELECTION_SET::clear(bool notify) {
    if (is_empty()) {
        return;
    }
    enable_notify(false);
    DCL_OBJECT_SET::clear();
    enable_notify(true);
    notify_selection_changed(notify);
}

void DCL_SELECTION_SET::notify_change(CHANGE_REASON, const std::vector<DCL_STRING_ID>&) {
    // Whatever the change was, only a member can be current.
    if (!contains(m_current)) {
        m_current = DCL_STRING_ID();
    }
    notify_selection_changed(true);
}

void DCL_SELECTION_SET::notify_selection_changed(bool changed) {
    if (changed && is_notify_enabled()) {
        m_observers.selection_changed();
    }
}
