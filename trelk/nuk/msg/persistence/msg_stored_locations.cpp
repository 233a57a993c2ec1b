// The stored forms of locations. The order of the statements is the order of the bytes.
#include "trelk/nuk/msg/location/msg_ase_loc_schema.h"
#include "trelk/nuk/msg/location/msg_ged_loc_schema.h"
#include "trelk/nuk/msg/location/msg_location.h"
#include "trelk/nuk/msg/location/msg_oaw_loc_schema.h"
#include "trelk/nuk/msg/location/msg_ppl_loc_schema.h"
#include "trelk/nuk/msg/location/msg_rpw_loc_schema.h"
#include "trelk/nuk/msg/location/msg_rui_loc_schema.h"
#include "trelk/nuk/msg/location/msg_text_loc_schema.h"
#include "trelk/nuk/msg/location/msg_tui_loc_schema.h"
#include "trelk/nuk/msg/location/msg_wed_loc_schema.h"
#include "trelk/nuk/pdb/pdb_class_thunk.h"

using SEGMENT = PDB_SEGMENT_TEMPLATE<PDB_ODB_SEG_BASE>;

void MSG_IDENTIFIER::operator<<(SEGMENT& segment) {
    const PDB_OBJECT_SCOPE scope(segment, *this);
    PDB_FIELD(segment, m_string);
}

void MSG_LOCATION::operator<<(SEGMENT& segment) {
    const PDB_OBJECT_SCOPE scope(segment, *this);
    PDB_FIELD(segment, m_source_name);
    PDB_FIELD(segment, m_location);
    if (segment.is_reading() && m_location != nullptr) {
        // Each location deletes its schema.
        msg_claim_stored_part(segment, m_location->m_stored, "A location schema belongs to two locations");
    }
    PDB_FIELD(segment, m_object);
    PDB_BYTE_FIELD(segment, m_switch_focus);
}

void MSG_LOCATION_SCHEMA::operator<<(SEGMENT& segment) {
    const PDB_OBJECT_SCOPE scope(segment, *this);
    PDB_FIELD(segment, m_source);
}

void MSG_TEXT_LOCATION_SCHEMA::operator<<(SEGMENT& segment) {
    const PDB_OBJECT_SCOPE scope(segment, *this);
    PDB_BASE_PART(segment, MSG_LOCATION_SCHEMA);
    PDB_FIELD(segment, m_line);
    PDB_FIELD(segment, m_column);
    PDB_FIELD(segment, m_line_end);
    PDB_BIT_FIELD(segment, m_column_end, 31);
    PDB_BIT_FIELD(segment, m_halt, 1);
    PDB_FIELD(segment, m_text_type);
}

void MSG_WED_LOCATION_SCHEMA::operator<<(SEGMENT& segment) {
    const PDB_OBJECT_SCOPE scope(segment, *this);
    PDB_BASE_PART(segment, MSG_LOCATION_SCHEMA);
    PDB_FIELD(segment, m_node_name);
    PDB_FIELD(segment, m_start_time);
    PDB_FIELD(segment, m_end_time);
    PDB_FIELD(segment, m_source_file_name);
    PDB_FIELD(segment, m_compare_file_name);
}

void MSG_RPW_LOCATION_SCHEMA::operator<<(SEGMENT& segment) {
    const PDB_OBJECT_SCOPE scope(segment, *this);
    PDB_BASE_PART(segment, MSG_LOCATION_SCHEMA);
    PDB_FIELD(segment, m_report_type);
    PDB_FIELD(segment, m_action_point);
    PDB_FIELD(segment, m_user_name);
    PDB_FIELD(segment, m_variation);
    PDB_FIELD(segment, m_project_db_path);
    PDB_FIELD(segment, m_section_name);
    PDB_FIELD(segment, m_nested_location_schema);
    if (segment.is_reading() && m_nested_location_schema != nullptr) {
        // The nested schemas are walked and deleted one inside the other, as a message's sub-messages are.
        m_stored.owned = true;  // read as a top unless claimed before
        msg_claim_stored_part(segment, m_nested_location_schema->m_stored, m_stored.depth,
                              "A location schema is nested in two schemas or in itself",
                              "Location schemas are nested too deeply");
    }
}

void MSG_GED_LOCATE_ITEM::operator<<(SEGMENT& segment) {
    const PDB_OBJECT_SCOPE scope(segment, *this);
    PDB_FIELD(segment, m_top);
    PDB_FIELD(segment, m_left);
    PDB_FIELD(segment, m_right);
    PDB_FIELD(segment, m_bottom);
    PDB_FIELD(segment, m_instance_name);
    PDB_FIELD(segment, m_keyword);
}

void MSG_GED_LOCATION_SCHEMA::operator<<(SEGMENT& segment) {
    const PDB_OBJECT_SCOPE scope(segment, *this);
    PDB_BASE_PART(segment, MSG_LOCATION_SCHEMA);
    PDB_FIELD(segment, m_list);
}

void MSG_ASE_INAME::operator<<(SEGMENT& segment) {
    const PDB_OBJECT_SCOPE scope(segment, *this);
    PDB_FIELD(segment, m_hpath);
    PDB_FIELD(segment, m_name_flag);
}

void MSG_ASE_LOCATION_SCHEMA::operator<<(SEGMENT& segment) {
    const PDB_OBJECT_SCOPE scope(segment, *this);
    PDB_BASE_PART(segment, MSG_LOCATION_SCHEMA);
    PDB_FIELD(segment, m_category_enum);
    PDB_FIELD(segment, m_inames);
}

void MSG_NODE_INFO::operator<<(SEGMENT& segment) {
    const PDB_OBJECT_SCOPE scope(segment, *this);
    PDB_FIELD(segment, node_name);
    PDB_FIELD(segment, ic_delay);
    PDB_FIELD(segment, cell_delay);
    PDB_FIELD(segment, destination_name_list);
}

void MSG_TUI_LOCATION_SCHEMA::operator<<(SEGMENT& segment) {
    const PDB_OBJECT_SCOPE scope(segment, *this);
    PDB_BASE_PART(segment, MSG_LOCATION_SCHEMA);
    PDB_FIELD(segment, m_node_list);
    PDB_FIELD(segment, m_delay_notation);
    PDB_FIELD(segment, m_view_type_enum);
    PDB_FIELD(segment, m_view_mode);
}

void MSG_RUI_LOCATION_SCHEMA::operator<<(SEGMENT& segment) {
    const PDB_OBJECT_SCOPE scope(segment, *this);
    PDB_BASE_PART(segment, MSG_LOCATION_SCHEMA);
    PDB_FIELD(segment, m_node_strings);
    PDB_FIELD(segment, m_delay_notation);
    PDB_FIELD(segment, m_view_mode);
}

void MSG_PPL_LOCATION_SCHEMA::operator<<(SEGMENT& segment) {
    const PDB_OBJECT_SCOPE scope(segment, *this);
    PDB_BASE_PART(segment, MSG_LOCATION_SCHEMA);
    PDB_FIELD(segment, m_node_strings);
    PDB_FIELD(segment, m_location_strings);
    PDB_FIELD(segment, m_option_enum);
}

void MSG_OAW_LOCATION_SCHEMA::operator<<(SEGMENT& segment) {
    const PDB_OBJECT_SCOPE scope(segment, *this);
    PDB_BASE_PART(segment, MSG_LOCATION_SCHEMA);
    PDB_FIELD(segment, m_recommendation);
}
