#pragma once

#include <boost/signals2/signal.hpp>
#include <vector>

#include "tov/dcl/property/dcl_prop_accessor_sys.h"
#include "tov/dcl/set/dcl_object_set.h"

// The signals of a manager of highlight or colour sets. One connection hears of every set of that manager.
template <class SET>
struct DCL_EXPORT DCL_SET_SIGNALS {
    // A property was written, though perhaps with the value it had.
    boost::signals2::signal<void(const SET*, const DCL_PROP_NAME&, const DCL_VALUE&)> prop_changed;

    // These objects have joined or left the set.
    boost::signals2::signal<void(const SET*, const std::vector<DCL_STRING_ID>&, const DCL_OBJECT_SET::CHANGE_REASON&)>
        set_changed;

    // The set is still whole. Next it is cleared, which fires set_changed, and then deleted.
    boost::signals2::signal<void(const SET*)> set_destroying;

    // The set is new, and already in its manager.
    boost::signals2::signal<void(const SET*)> set_created;
};
