// The stored forms of messages. The order of the statements is the order of the bytes.
#include <algorithm>

#include "trelk/h/pdb_classid_sys.h"
#include "trelk/nuk/msg/location/msg_location.h"
#include "trelk/nuk/msg/message/msg_null.h"
#include "trelk/nuk/pdb/pdb_class_thunk.h"

using SEGMENT = PDB_SEGMENT_TEMPLATE<PDB_ODB_SEG_BASE>;

namespace {

// A message never holds a null sub-message or location, and every use of its lists relies on it.
template <class LIST>
void check_no_null_entry(SEGMENT& segment, const LIST& list) {
    if (std::ranges::find(list, nullptr) != list.end()) {
        segment.throw_corrupt("Null entry in a list of a message");
    }
}

// Every later use of a message trusts its type and the type of its suppression.
void check_stored_types(SEGMENT& segment, MSG_POST_TYPE type, MSG_SUPPRESS_TYPE suppress_type) {
    if (type < MSG_TYPE_ERROR || type > MSG_TYPE_INVALID) {
        segment.throw_corrupt("Unknown message type");
    }
    if (suppress_type < MSG_SUPPRESS_INSTANCE || suppress_type > MSG_SUPPRESS_NEWLY) {
        segment.throw_corrupt("Unknown suppression type");
    }
}

}  // namespace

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
    if (segment.is_reading()) {
        check_no_null_entry(segment, m_msg_list);
        check_no_null_entry(segment, m_loc_list);
        claim_stored_parts(segment);
    }
    PDB_FIELD(segment, m_type);
    PDB_OWNED_FIELD(segment, m_source);
    PDB_OWNED_FIELD(segment, m_hierarchy_path);
    PDB_FIELD(segment, m_source_id);
    PDB_FIELD(segment, m_suppress_type);
    if (segment.is_reading()) {
        check_stored_types(segment, m_type, m_suppress_type);
    }
    PDB_BIT_FIELD(segment, m_suppress, 1);
    PDB_BIT_FIELD(segment, m_hidden, 1);
    PDB_BIT_FIELD(segment, m_flag, 1);
    PDB_FIELD(segment, m_tag_list);
}

// The walks over a message's tree recurse, and a message deletes its sub-messages and locations: a stored tree may
// nest only as deep as its Tcl and JSON forms, no message may be the sub-message of two or of itself, and no location
// may belong to two messages. The segment reads the sub-messages after their owner, so each one's depth is known when
// its own are claimed.
void MSG_POST::claim_stored_parts(PDB_BASE_SEGMENT& segment) {
    m_stored.owned = true;  // read as a top unless claimed before
    for (MSG_POST* sub_msg : m_msg_list) {
        if (sub_msg != nullptr) {
            msg_claim_stored_part(segment, sub_msg->m_stored, m_stored.depth,
                                  "A message is a sub-message of two messages or of itself",
                                  "Messages are nested too deeply");
        }
    }
    for (MSG_LOCATION* location : m_loc_list) {
        if (location != nullptr) {
            msg_claim_stored_part(segment, location->m_stored, "A location belongs to two messages");
        }
    }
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
