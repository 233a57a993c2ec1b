#include "trelk/nuk/msg/location/generic/msg_gen_loc_netlist.h"

#include <algorithm>
#include <tuple>

#include "trelk/nuk/msg/internal/msg_check.h"
#include "trelk/nuk/msg/location/generic/internal/msg_gen_loc_kinds.h"

namespace {

MSG_GEN_LOC_NODE* new_named_node(const std::string& name) {
    auto node = std::make_unique<MSG_GEN_LOC_NODE>();
    node->set_instance_name(name);
    return node.release();
}

bool are_equal_instances(const MSG_GEN_LOC_OBJ* left, const MSG_GEN_LOC_OBJ* right) {
    const auto* left_instance = dynamic_cast<const MSG_GEN_LOC_INSTANCE*>(left);
    const auto* right_instance = dynamic_cast<const MSG_GEN_LOC_INSTANCE*>(right);
    return left_instance != nullptr && right_instance != nullptr && *left_instance == *right_instance;
}

}  // namespace

bool MSG_GEN_LOC_NODE::operator==(const MSG_GEN_LOC_NODE& other) const {
    const auto fields = [](const MSG_GEN_LOC_NODE& node) {
        return std::tie(node.m_node_type, node.m_atom_type, node.m_node_id, node.m_input_port_type,
                        node.m_output_port_type, node.m_literal_index, node.m_joint_point, node.m_instance_name,
                        node.m_tooltip_str, node.m_label_str, node.m_customized_node_color);
    };
    return has_color_and_label_of(other) && fields(*this) == fields(other);
}

void MSG_GEN_LOC_NODE::set_input_port_type(boost::optional<DB_INPUT_PORT_TYPE> type) {
    m_input_port_type = type;
    if (type) {
        m_output_port_type.reset();
    }
}

void MSG_GEN_LOC_NODE::set_output_port_type(boost::optional<DB_OUTPUT_PORT_TYPE> type) {
    m_output_port_type = type;
    if (type) {
        m_input_port_type.reset();
    }
}

MSG_GEN_LOC_OBJ::BASE_OBJ_TYPES_ENUM MSG_GEN_LOC_NODE_LIST::get_base_type() const {
    return msg_combine_base_types(m_node_list.get());
}

void MSG_GEN_LOC_FANOUT_NET::set_src_node(const std::string& name) {
    set_src_node(new_named_node(name));
}

void MSG_GEN_LOC_FANOUT_NET::set_oterm_node(const std::string& name) {
    set_oterm_node(new_named_node(name));
}

bool MSG_GEN_LOC_INSTANCE::operator==(const MSG_GEN_LOC_INSTANCE& other) const {
    return has_color_and_label_of(other) && m_entity_id == other.m_entity_id &&
           m_instance_name == other.m_instance_name;
}

bool MSG_GEN_LOC_PARTITION::operator==(const MSG_GEN_LOC_PARTITION& other) const {
    return has_color_and_label_of(other) &&
           std::ranges::equal(get_root_entities(), other.get_root_entities(), are_equal_instances);
}

MSG_GEN_LOC_INSTANCE* MSG_GEN_LOC_PARTITION::get_root_entity() const {
    return get_root_entities().empty() ? nullptr : dynamic_cast<MSG_GEN_LOC_INSTANCE*>(get_root_entities().front());
}

void MSG_GEN_LOC_PARTITION::set_root_entity(MSG_GEN_LOC_INSTANCE* entity) {
    if (entity != nullptr) {
        m_root_entities.reset({entity});
    } else {
        m_root_entities.reset({});
    }
}

uint32_t MSG_GEN_LOC_PARTITION::get_root_entity_id() const {
    const MSG_GEN_LOC_INSTANCE* entity = get_root_entity();
    MSG_CHECK(entity);
    return entity->get_instance_hname_id();
}
