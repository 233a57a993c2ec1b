// The stored forms of generic locations. The order of the statements is the order of the bytes.
#include "trelk/h/msg_gen_location_schema_sys.h"
#include "trelk/nuk/msg/location/generic/internal/msg_gen_loc_stored_parts.h"
#include "trelk/nuk/pdb/pdb_class_thunk.h"

using SEGMENT = PDB_SEGMENT_TEMPLATE<PDB_ODB_SEG_BASE>;

void MSG_GEN_LOCATION_SCHEMA::operator<<(SEGMENT& segment) {
    const PDB_OBJECT_SCOPE scope(segment, *this);
    PDB_BASE_PART(segment, MSG_LOCATION_SCHEMA);
    if (segment.is_reading()) {
        msg_gen_loc_begin_stored_parts(nullptr);
    }
    PDB_FIELD(segment, m_objects);
    PDB_FIELD(segment, m_annotation);
}

void MSG_GEN_LOC_OBJ::operator<<(SEGMENT& segment) {
    const PDB_OBJECT_SCOPE scope(segment, *this);
    if (segment.is_reading()) {
        msg_gen_loc_begin_stored_parts(this);  // every kind transfers this part before its own parts
    }
    PDB_FIELD(segment, m_color_ref);
    PDB_FIELD(segment, m_label);
}

void MSG_GEN_LOC_NODE::operator<<(SEGMENT& segment) {
    const PDB_OBJECT_SCOPE scope(segment, *this);
    PDB_BASE_PART(segment, MSG_GEN_LOC_OBJ);
    PDB_FIELD(segment, m_node_type);
    PDB_FIELD(segment, m_atom_type);
    PDB_FIELD(segment, m_node_id);
    PDB_FIELD(segment, m_joint_point);
    PDB_FIELD(segment, m_input_port_type);
    PDB_FIELD(segment, m_output_port_type);
    PDB_FIELD(segment, m_literal_index);
    PDB_FIELD(segment, m_instance_name);
    PDB_FIELD(segment, m_tooltip_str);
    PDB_FIELD(segment, m_label_str);
    PDB_FIELD(segment, m_customized_node_color);
}

void MSG_GEN_LOC_NODE_LIST::operator<<(SEGMENT& segment) {
    const PDB_OBJECT_SCOPE scope(segment, *this);
    PDB_BASE_PART(segment, MSG_GEN_LOC_OBJ);
    PDB_FIELD(segment, m_node_list);
}

void MSG_GEN_LOC_FANOUT_NET::operator<<(SEGMENT& segment) {
    const PDB_OBJECT_SCOPE scope(segment, *this);
    PDB_BASE_PART(segment, MSG_GEN_LOC_OBJ);
    PDB_FIELD(segment, m_src_node);
    PDB_FIELD(segment, m_oterm_node);
    PDB_FIELD(segment, m_destination_nodes);
}

void MSG_GEN_LOC_INSTANCE::operator<<(SEGMENT& segment) {
    const PDB_OBJECT_SCOPE scope(segment, *this);
    PDB_BASE_PART(segment, MSG_GEN_LOC_OBJ);
    PDB_FIELD(segment, m_entity_id);
    PDB_FIELD(segment, m_instance_name);
}

void MSG_GEN_LOC_PARTITION::operator<<(SEGMENT& segment) {
    const PDB_OBJECT_SCOPE scope(segment, *this);
    PDB_BASE_PART(segment, MSG_GEN_LOC_OBJ);
    PDB_FIELD(segment, m_root_entities);
}

void MSG_GEN_LOC_CLOCK::operator<<(SEGMENT& segment) {
    const PDB_OBJECT_SCOPE scope(segment, *this);
    PDB_BASE_PART(segment, MSG_GEN_LOC_OBJ);
    PDB_FIELD(segment, m_id);
    PDB_FIELD(segment, m_name);
    PDB_FIELD(segment, m_period);
    PDB_FIELD(segment, m_sdc_location);
    PDB_FIELD(segment, m_parent_id);
    PDB_FIELD(segment, m_is_virtual);
}

void MSG_GEN_LOC_CONNECTION::operator<<(SEGMENT& segment) {
    const PDB_OBJECT_SCOPE scope(segment, *this);
    PDB_BASE_PART(segment, MSG_GEN_LOC_OBJ);
    PDB_FIELD(segment, m_src_node);
    PDB_FIELD(segment, m_dst_node);
    PDB_FIELD(segment, m_delay);
    PDB_FIELD(segment, m_customized_connection_color);
    PDB_FIELD(segment, m_sub_connections);
}

void MSG_GEN_LOC_CLOCK_CONNECTION::operator<<(SEGMENT& segment) {
    const PDB_OBJECT_SCOPE scope(segment, *this);
    PDB_BASE_PART(segment, MSG_GEN_LOC_CONNECTION);
    PDB_FIELD(segment, m_clock_connection_type);
    PDB_FIELD(segment, m_clocks);
}

void MSG_GEN_LOC_PATH::operator<<(SEGMENT& segment) {
    const PDB_OBJECT_SCOPE scope(segment, *this);
    PDB_BASE_PART(segment, MSG_GEN_LOC_OBJ);
    PDB_FIELD(segment, m_constraint_type);
    PDB_FIELD(segment, m_slack);
    PDB_FIELD(segment, m_delay);
    PDB_FIELD(segment, m_connections);
}

void MSG_GEN_LOC_DETAILED_TIMING_PATH::operator<<(SEGMENT& segment) {
    const PDB_OBJECT_SCOPE scope(segment, *this);
    PDB_BASE_PART(segment, MSG_GEN_LOC_OBJ);
    PDB_FIELD(segment, m_slack);
    PDB_FIELD(segment, m_delay);
    PDB_FIELD(segment, m_arrival_clock_path);
    PDB_FIELD(segment, m_arrival_data_path);
    PDB_FIELD(segment, m_required_clock_path);
}

void MSG_GEN_LOC_CRITICAL_CHAIN::operator<<(SEGMENT& segment) {
    const PDB_OBJECT_SCOPE scope(segment, *this);
    PDB_BASE_PART(segment, MSG_GEN_LOC_OBJ);
    PDB_FIELD(segment, m_critical_chain_sections);
}

void MSG_GEN_LOC_REGION::operator<<(SEGMENT& segment) {
    const PDB_OBJECT_SCOPE scope(segment, *this);
    PDB_BASE_PART(segment, MSG_GEN_LOC_OBJ);
    PDB_FIELD(segment, m_region_id);
    PDB_FIELD(segment, m_region_name);
}

void MSG_GEN_LOC_DEVICE_LOCATION::operator<<(SEGMENT& segment) {
    const PDB_OBJECT_SCOPE scope(segment, *this);
    PDB_BASE_PART(segment, MSG_GEN_LOC_OBJ);
    PDB_FIELD(segment, m_gid);
}

void MSG_GEN_LOC_CHIP_AREA::operator<<(SEGMENT& segment) {
    const PDB_OBJECT_SCOPE scope(segment, *this);
    PDB_BASE_PART(segment, MSG_GEN_LOC_OBJ);
    pdb_name_field(segment, "m_region", __LINE__);
    for (BOX::POINT* corner : {&m_region.low, &m_region.high}) {
        pdb_xfr(segment, (*corner)[BOX::X]);
        pdb_xfr(segment, (*corner)[BOX::Y]);
    }
}

void MSG_GEN_LOC_TEXT_LOCATION::operator<<(SEGMENT& segment) {
    const PDB_OBJECT_SCOPE scope(segment, *this);
    PDB_BASE_PART(segment, MSG_GEN_LOC_OBJ);
    PDB_FIELD(segment, m_line);
    PDB_FIELD(segment, m_column);
    PDB_FIELD(segment, m_line_end);
    PDB_FIELD(segment, m_column_end);
    PDB_BYTE_FIELD(segment, m_halt);
    PDB_FIELD(segment, m_text_type);
}

void MSG_GEN_LOC_DIAGRAM_BLOCK::operator<<(SEGMENT& segment) {
    const PDB_OBJECT_SCOPE scope(segment, *this);
    PDB_BASE_PART(segment, MSG_GEN_LOC_OBJ);
    PDB_FIELD(segment, m_top);
    PDB_FIELD(segment, m_left);
    PDB_FIELD(segment, m_right);
    PDB_FIELD(segment, m_bottom);
    PDB_FIELD(segment, m_instance_name);
}

void MSG_GEN_LOC_LIB_LOCATION::operator<<(SEGMENT& segment) {
    const PDB_OBJECT_SCOPE scope(segment, *this);
    PDB_BASE_PART(segment, MSG_GEN_LOC_OBJ);
    PDB_FIELD(segment, m_library);
    PDB_FIELD(segment, m_entity);
    PDB_FIELD(segment, m_hpath);
}

void MSG_GEN_LOC_CHECKPOINT::operator<<(SEGMENT& segment) {
    PDB_BASE_PART(segment, MSG_GEN_LOC_OBJ);
}

void MSG_GEN_LOC_SWEEP_HINT::operator<<(SEGMENT& segment) {
    PDB_BASE_PART(segment, MSG_GEN_LOC_OBJ);
}
