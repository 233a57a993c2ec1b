#include "tov/dcl/identifier/dcl_string_rep_interface.h"

#include <algorithm>

DCL_STRING_REP_INTERFACE::~DCL_STRING_REP_INTERFACE() = default;

std::string DCL_STRING_REP_INTERFACE::get_full_name() const {
    return get_string_id().get_full_name();
}

bool DCL_STRING_REP_INTERFACE::operator==(const DCL_STRING_REP_INTERFACE* other) const {
    return compare(other) == 0;
}

bool DCL_STRING_REP_INTERFACE::operator!=(const DCL_STRING_REP_INTERFACE* other) const {
    return compare(other) != 0;
}

uint64_t DCL_STRING_REP_INTERFACE::get_hash() const {
    if (m_hash == NOT_COMPUTED) {
        m_hash = std::max(compute_hash(), NOT_COMPUTED + 1);
    }
    return m_hash;
}
