// The elements of each kind's Tcl form. Their number stands in the table of msg_gen_loc_kinds.cpp.
#include "trelk/nuk/msg/location/generic/internal/msg_gen_loc_form.h"
#include "trelk/nuk/msg/location/generic/msg_gen_loc_places.h"
#include "trelk/nuk/msg/location/generic/msg_gen_loc_timing.h"

using enum MSG_GEN_LOC_FORM::TEXT_STYLE;

void MSG_GEN_LOC_OBJ::transfer_form(MSG_GEN_LOC_FORM& form) {
    form.base_part(m_color_ref, m_label);
}

void MSG_GEN_LOC_NODE::transfer_form(MSG_GEN_LOC_FORM& form) {
    int32_t input = port_number(m_input_port_type);
    int32_t output = port_number(m_output_port_type);
    MSG_GEN_LOC_OBJ::transfer_form(form);
    form.as_signed(m_node_type);
    form.as_signed(m_node_id);
    form.number(input);
    form.number(output);
    form.number(m_literal_index);
    form.number(m_joint_point);
    form.text(m_instance_name, TRANSFORMED);
    form.as_signed(m_atom_type);
    form.text(m_tooltip_str, TRANSFORMED);
    form.text(m_label_str, TRANSFORMED);
    form.number(m_customized_node_color);
    if (form.is_reading()) {
        set_input_port_type({input != DB_PORT_TYPE_TCL_NONE, static_cast<DB_INPUT_PORT_TYPE>(input)});
        set_output_port_type({output != DB_PORT_TYPE_TCL_NONE, static_cast<DB_OUTPUT_PORT_TYPE>(output)});
    }
}

void MSG_GEN_LOC_NODE_LIST::transfer_form(MSG_GEN_LOC_FORM& form) {
    MSG_GEN_LOC_OBJ::transfer_form(form);
    form.list_of<MSG_GEN_LOC_OBJ>(m_node_list);
}

void MSG_GEN_LOC_FANOUT_NET::transfer_form(MSG_GEN_LOC_FORM& form) {
    MSG_GEN_LOC_OBJ::transfer_form(form);
    form.part(m_src_node);
    form.part(m_oterm_node);
    form.list_of<MSG_GEN_LOC_NODE>(m_destination_nodes);
}

void MSG_GEN_LOC_INSTANCE::transfer_form(MSG_GEN_LOC_FORM& form) {
    MSG_GEN_LOC_OBJ::transfer_form(form);
    form.as_signed(m_entity_id);
    form.text(m_instance_name, TRANSFORMED);
}

void MSG_GEN_LOC_PARTITION::transfer_form(MSG_GEN_LOC_FORM& form) {
    MSG_GEN_LOC_OBJ::transfer_form(form);
    form.list_of<MSG_GEN_LOC_INSTANCE>(m_root_entities);
}

void MSG_GEN_LOC_CLOCK::transfer_form(MSG_GEN_LOC_FORM& form) {
    MSG_GEN_LOC_OBJ::transfer_form(form);
    form.number(m_id);
    form.text(m_name, PADDED);
    form.number(m_period);
    form.text(m_sdc_location, PADDED);
    form.number(m_parent_id);
    form.boolean(m_is_virtual);
}

void MSG_GEN_LOC_CONNECTION::transfer_form(MSG_GEN_LOC_FORM& form) {
    MSG_GEN_LOC_OBJ::transfer_form(form);
    form.part(m_src_node);
    form.part(m_dst_node);
    form.number(m_delay);
    form.number(m_customized_connection_color);
    form.list_of<MSG_GEN_LOC_CONNECTION>(m_sub_connections);
}

void MSG_GEN_LOC_CLOCK_CONNECTION::transfer_form(MSG_GEN_LOC_FORM& form) {
    form.inner_form(OBJ_CONNECTION, [this](MSG_GEN_LOC_FORM& inner) { MSG_GEN_LOC_CONNECTION::transfer_form(inner); });
    form.text(m_clock_connection_type, PADDED);
    form.list_of<MSG_GEN_LOC_CLOCK>(m_clocks);
}

void MSG_GEN_LOC_PATH::transfer_form(MSG_GEN_LOC_FORM& form) {
    MSG_GEN_LOC_OBJ::transfer_form(form);
    form.number(m_slack);
    form.number(m_delay);
    form.as_signed(m_constraint_type);
    form.list_of<MSG_GEN_LOC_CONNECTION>(m_connections);
}

void MSG_GEN_LOC_DETAILED_TIMING_PATH::transfer_form(MSG_GEN_LOC_FORM& form) {
    MSG_GEN_LOC_OBJ::transfer_form(form);
    form.number(m_slack);
    form.number(m_delay);
    form.part(m_arrival_clock_path);
    form.part(m_arrival_data_path);
    form.part(m_required_clock_path);
}

void MSG_GEN_LOC_CRITICAL_CHAIN::transfer_form(MSG_GEN_LOC_FORM& form) {
    MSG_GEN_LOC_OBJ::transfer_form(form);
    form.list_of<MSG_GEN_LOC_PATH>(m_critical_chain_sections);
}

void MSG_GEN_LOC_REGION::transfer_form(MSG_GEN_LOC_FORM& form) {
    MSG_GEN_LOC_OBJ::transfer_form(form);
    form.number(m_region_id);
    form.text(m_region_name, QUOTED);
}

void MSG_GEN_LOC_DEVICE_LOCATION::transfer_form(MSG_GEN_LOC_FORM& form) {
    MSG_GEN_LOC_OBJ::transfer_form(form);
    form.as_signed(m_gid);
}

void MSG_GEN_LOC_CHIP_AREA::transfer_form(MSG_GEN_LOC_FORM& form) {
    int32_t width = m_region.size(BOX::X);
    int32_t height = m_region.size(BOX::Y);
    MSG_GEN_LOC_OBJ::transfer_form(form);
    form.number(m_region.low[BOX::X]);
    form.number(m_region.low[BOX::Y]);
    form.number(width);
    form.number(height);
    if (form.is_reading()) {
        m_region.resize(BOX::X, width);
        m_region.resize(BOX::Y, height);
    }
}

void MSG_GEN_LOC_TEXT_LOCATION::transfer_form(MSG_GEN_LOC_FORM& form) {
    MSG_GEN_LOC_OBJ::transfer_form(form);
    form.number(m_line);
    form.number(m_column);
    form.number(m_line_end);
    form.number(m_column_end);
    form.as_signed(m_halt);
    form.as_signed(m_text_type);
    form.require(m_text_type >= TEXT_TYPE_DEFAULT && m_text_type < TEXT_TYPE_INVALID);
}

void MSG_GEN_LOC_DIAGRAM_BLOCK::transfer_form(MSG_GEN_LOC_FORM& form) {
    MSG_GEN_LOC_OBJ::transfer_form(form);
    form.number(m_top);
    form.number(m_left);
    form.number(m_right);
    form.number(m_bottom);
    form.text(m_instance_name, BARE_TRANSFORMED);
}

void MSG_GEN_LOC_LIB_LOCATION::transfer_form(MSG_GEN_LOC_FORM& form) {
    MSG_GEN_LOC_OBJ::transfer_form(form);
    form.text(m_library, BARE);
    form.text(m_entity, BARE);
    form.text(m_hpath, BARE);
}
