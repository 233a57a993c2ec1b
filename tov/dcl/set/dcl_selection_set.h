#pragma once

#include <boost/signals2/signal.hpp>

#include "tov/dcl/set/dcl_object_set.h"
#include "tov/dcl/set/dcl_observable_interface.h"

struct DCL_EXPORT DCL_SELECTION_OBS {
    // The members or the current object have changed.
    boost::signals2::signal<void()> selection_changed;
};

extern template class DCL_OBSERVABLE_INTERFACE<DCL_SELECTION_OBS>;

// The selection of the process: the set "global", which has no manager, and its current object, the one selected last.
// An operation with a `notify` flag fires selection_changed at most once: when the flag is set and something changed.
// The inherited add() and remove() fire for every change. Not thread-safe.
class DCL_EXPORT DCL_SELECTION_SET : public DCL_OBJECT_SET, public DCL_OBSERVABLE_INTERFACE<DCL_SELECTION_OBS> {
public:
    static DCL_SELECTION_SET& get_global();

    // Makes the object selected and current. False when that changed nothing.
    bool select(DCL_STRING_ID id, bool clear_first, bool notify);
    // False when the object was not selected.
    bool deselect(const DCL_STRING_ID& id, bool notify);
    void clear(bool notify);
    void clear() override { clear(true); }

    bool is_selected(const DCL_STRING_ID& id) const { return contains(id); }
    // Empty when there is none, as after the current object was deselected.
    const DCL_STRING_ID& get_current() const { return m_current; }

private:
    DCL_SELECTION_SET();
    ~DCL_SELECTION_SET() override;

    void notify_change(CHANGE_REASON reason, const std::vector<DCL_STRING_ID>& ids) override;

    void enable_notify(bool enable) { m_notify_enabled = enable; }
    bool is_notify_enabled() const { return m_notify_enabled; }
    void notify_selection_changed(bool changed);

    DCL_STRING_ID m_current;
    bool m_notify_enabled = true;  // false while an operation gathers its changes into one signal
};
