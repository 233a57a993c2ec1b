// The stored forms of messages. The order of the statements is the order of the bytes.
#include "trelk/h/pdb_classid_sys.h"
#include "trelk/nuk/msg/location/msg_location.h"
#include "trelk/nuk/msg/message/msg_null.h"
#include "trelk/nuk/pdb/pdb_class_thunk.h"

using SEGMENT = PDB_SEGMENT_TEMPLATE<PDB_ODB_SEG_BASE>;

void MSG_BASE::operator<<(SEGMENT& segment) {
    const PDB_OBJECT_SCOPE scope(segment, *this);
    PDB_FIELD(segment, m_full_text);
    PDB_FIELD(segment, m_raw_text);
    PDB_FIELD(segment, m_args);
    PDB_FIELD(segment, m_severity_level);
    PDB_FIELD(segment, m_id);
    PDB_FIELD(segment, m_help_id);
}

void MSG_POST::operator<<(SEGMENT& segment) {
    const PDB_OBJECT_SCOPE scope(segment, *this);
    PDB_BASE_PART(segment, MSG_BASE);
    PDB_FIELD(segment, m_timestamp);
    PDB_FIELD(segment, m_msg_list);
    PDB_FIELD(segment, m_loc_list);
    PDB_FIELD(segment, m_type);
    PDB_OWNED_FIELD(segment, m_source);
    PDB_OWNED_FIELD(segment, m_hierarchy_path);
    PDB_FIELD(segment, m_source_id);
    PDB_FIELD(segment, m_suppress_type);
    PDB_BIT_FIELD(segment, m_suppress, 1);
    PDB_BIT_FIELD(segment, m_hidden, 1);
    PDB_BIT_FIELD(segment, m_flag, 1);
    PDB_FIELD(segment, m_tag_list);
}

void MSG_E::operator<<(SEGMENT& segment) {
    PDB_BASE_PART(segment, MSG_POST);
}

void MSG_W::operator<<(SEGMENT& segment) {
    PDB_BASE_PART(segment, MSG_POST);
}

void MSG_I::operator<<(SEGMENT& segment) {
    PDB_BASE_PART(segment, MSG_POST);
}

void MSG_W_NULL::operator<<(SEGMENT& segment) {
    PDB_BASE_PART(segment, MSG_POST);
}

void MSG_I_NULL::operator<<(SEGMENT& segment) {
    PDB_BASE_PART(segment, MSG_POST);
}
