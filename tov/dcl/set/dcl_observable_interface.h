#pragma once

#include "tov/dcl/dcl_export.h"

// The base of an object that tells observers of its changes. OBS is a record of Boost.Signals2 signals.
//
//     boost::signals2::scoped_connection connection =
//         DCL_SELECTION_SET::get_global().get_observers().selection_changed.connect(redraw);
//
// Slots run on the changing thread, after the change, and what they throw leaves the operation that fired them.
// Connecting and disconnecting are safe on any thread.
template <class OBS>
class DCL_EXPORT DCL_OBSERVABLE_INTERFACE {
public:
    OBS& get_observers() { return m_observers; }

protected:
    DCL_OBSERVABLE_INTERFACE() = default;

    // The slots move along. The source can then only be destroyed or assigned to.
    DCL_OBSERVABLE_INTERFACE(DCL_OBSERVABLE_INTERFACE&&) = default;
    DCL_OBSERVABLE_INTERFACE& operator=(DCL_OBSERVABLE_INTERFACE&&) = default;

    virtual ~DCL_OBSERVABLE_INTERFACE() = default;

    OBS m_observers;
};
