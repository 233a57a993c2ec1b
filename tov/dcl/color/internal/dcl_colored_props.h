// The properties that highlight and colour sets share, and the rows of their property tables.
#pragma once

#include <array>
#include <cstdint>

#include "tov/dcl/property/dcl_prop_accessor_sys.h"

// Each is the name of a property and also its key in a saved record.
inline constexpr const char* DCL_COLOR_PROP = "color";
inline constexpr const char* DCL_VISIBLE_PROP = "visible";

// The colour of a new set. Each kind of set goes round the cycle with an index of its own.
inline unsigned dcl_next_default_color(uint32_t& index) {
    static constexpr std::array<unsigned, 6> CYCLE = {0x0000FF, 0x00FF00, 0xFF0000, 0x00FFFF, 0xFF00FF, 0xFFFF00};
    if (index >= CYCLE.size()) {
        index = 0;
    }
    return CYCLE[index++];
}

template <class SET>
typename SET::DEFINITION dcl_name_prop(const char* description) {
    return {"name", description, {}, [](const SET& set, auto) { return DCL_VALUE(set.get_name()); }, nullptr};
}

template <class SET, class VALUE>
typename SET::DEFINITION dcl_modifiable_prop(const char* name, const char* description, VALUE (SET::*read)() const,
                                             void (SET::*write)(VALUE)) {
    const auto getter = [read](const SET& set, auto) { return DCL_VALUE((set.*read)()); };
    const auto setter = [write](SET& set, const DCL_VALUE& value) {
        (set.*write)(value.get_value<VALUE>());
        return true;
    };
    return {name, description, {DCL_PROP_FLAG::MODIFIABLE}, getter, setter};
}
