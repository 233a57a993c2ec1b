#include "trelk/nuk/msg/location/generic/msg_gen_loc_places.h"

MSG_GEN_LOC_LIB_LOCATION& MSG_GEN_LOC_LIB_LOCATION::operator=(const MSG_GEN_LOC_LIB_LOCATION& other) {
    m_library = other.m_library;
    m_entity = other.m_entity;
    m_hpath = other.m_hpath;
    return *this;
}

bool MSG_GEN_LOC_LIB_LOCATION::operator==(const MSG_GEN_LOC_LIB_LOCATION& other) const {
    return m_entity == other.m_entity && m_library == other.m_library && m_hpath == other.m_hpath;
}
