// Generic location objects that name things in a netlist. msg_gen_loc_obj.h has the rules of ownership.
#pragma once

#include <boost/optional/optional.hpp>

#include "trelk/nuk/msg/location/generic/msg_gen_loc_obj.h"

// Port types of the design database. They are only stored here; -1 is reserved for "none".
enum DB_INPUT_PORT_TYPE : int;
enum DB_OUTPUT_PORT_TYPE : int;

// One node of a netlist, with the port type that makes it an input or an output.
class MSG_EXPORT MSG_GEN_LOC_NODE : public MSG_GEN_LOC_OBJ {
public:
    // How the node is identified: by instance name, as an atom, or by global id.
    enum NODE_TYPES : int32_t { NODE_INAME, NODE_ATOM, NODE_GID };
    enum ATOM_TYPES : int32_t {
        ATOM_NORMAL,
        ATOM_IO,
        ATOM_REG,
        ATOM_ROUTE_REG,
        ATOM_BYPASSED_REG,
        ATOM_RAM,
        ATOM_DSP,
        ATOM_CARRYSKIP,
    };

    MSG_GEN_LOC_KIND(MSG_GEN_LOC_NODE, OBJ_NODE);
    BASE_OBJ_TYPES_ENUM get_base_type() const override { return BASE_NODE; }

    bool operator==(const MSG_GEN_LOC_NODE& other) const;

    // "???" for a value without a text.
    static const char* get_debug_string_for_node_type(NODE_TYPES type);
    static const char* get_debug_string_for_atom_type(ATOM_TYPES type);

    // A node is an input port, an output port or neither: giving one type a value clears the other.
    void set_input_port_type(boost::optional<DB_INPUT_PORT_TYPE> type);
    void set_output_port_type(boost::optional<DB_OUTPUT_PORT_TYPE> type);
    boost::optional<DB_INPUT_PORT_TYPE> get_input_port_type() const { return m_input_port_type; }
    boost::optional<DB_OUTPUT_PORT_TYPE> get_output_port_type() const { return m_output_port_type; }
    bool is_input_port() const { return m_input_port_type.has_value(); }
    bool is_output_port() const { return m_output_port_type.has_value(); }

    NODE_TYPES get_node_type() const { return m_node_type; }
    void set_node_type(NODE_TYPES type) { m_node_type = type; }
    ATOM_TYPES get_atom_type() const { return m_atom_type; }
    void set_atom_type(ATOM_TYPES type) { m_atom_type = type; }
    uint32_t get_node_id() const { return m_node_id; }
    void set_node_id(uint32_t id) { m_node_id = id; }
    uint32_t get_joint_point() const { return m_joint_point; }
    void set_joint_point(uint32_t joint_point) { m_joint_point = joint_point; }
    int32_t get_literal_index() const { return m_literal_index; }
    void set_literal_index(int32_t index) { m_literal_index = index; }
    std::string get_instance_name() const { return m_instance_name; }
    void set_instance_name(std::string name) { m_instance_name = std::move(name); }
    std::string get_tooltip_str() const { return m_tooltip_str; }
    void set_tooltip_str(std::string text) { m_tooltip_str = std::move(text); }
    std::string get_label_str() const { return m_label_str; }
    void set_label_str(std::string text) { m_label_str = std::move(text); }
    uint32_t get_customized_color() const { return m_customized_node_color; }
    void set_customized_color(uint32_t color) { m_customized_node_color = color; }

protected:
    // Stands for an empty port type in the Tcl form and the dump.
    static constexpr int DB_PORT_TYPE_TCL_NONE = -1;

    template <class PORT_TYPE>
    static int32_t port_number(const boost::optional<PORT_TYPE>& type) {
        return type ? static_cast<int32_t>(*type) : DB_PORT_TYPE_TCL_NONE;
    }

private:
    void transfer_form(MSG_GEN_LOC_FORM& form) override;

    NODE_TYPES m_node_type = NODE_INAME;
    ATOM_TYPES m_atom_type = ATOM_NORMAL;
    uint32_t m_node_id = 0;
    uint32_t m_joint_point = 0;
    boost::optional<DB_INPUT_PORT_TYPE> m_input_port_type;
    boost::optional<DB_OUTPUT_PORT_TYPE> m_output_port_type;
    int32_t m_literal_index = 0;
    std::string m_instance_name;
    std::string m_tooltip_str;
    std::string m_label_str;
    uint32_t m_customized_node_color = NO_CUSTOMIZED_COLOR;
};

// A group of objects of any kind.
class MSG_EXPORT MSG_GEN_LOC_NODE_LIST : public MSG_GEN_LOC_OBJ {
public:
    MSG_GEN_LOC_KIND(MSG_GEN_LOC_NODE_LIST, OBJ_NODE_LIST);
    // The bits of all entries together.
    BASE_OBJ_TYPES_ENUM get_base_type() const override;

    void add_node(MSG_GEN_LOC_OBJ* node) { m_node_list.add(node); }
    const_iterator get_nodes_begin() const { return m_node_list.get().begin(); }
    const_iterator get_nodes_end() const { return m_node_list.get().end(); }

private:
    void transfer_form(MSG_GEN_LOC_FORM& form) override;

    MSG_GEN_LOC_PARTS<MSG_GEN_LOC_OBJ> m_node_list;
};

// The net from a source node through its output terminal to any number of destination nodes.
class MSG_EXPORT MSG_GEN_LOC_FANOUT_NET : public MSG_GEN_LOC_OBJ {
public:
    MSG_GEN_LOC_KIND(MSG_GEN_LOC_FANOUT_NET, OBJ_FANOUT_NET);
    BASE_OBJ_TYPES_ENUM get_base_type() const override { return BASE_FANOUT_NET; }

    MSG_GEN_LOC_NODE* get_src_node() const { return m_src_node.get(); }
    void set_src_node(MSG_GEN_LOC_NODE* node) { m_src_node.reset(node); }
    MSG_GEN_LOC_NODE* get_oterm_node() const { return m_oterm_node.get(); }
    void set_oterm_node(MSG_GEN_LOC_NODE* node) { m_oterm_node.reset(node); }

    // These store a new node that has nothing but the instance name.
    void set_src_node(const std::string& name);
    void set_oterm_node(const std::string& name);

    void add_destination_node(MSG_GEN_LOC_NODE* node) { m_destination_nodes.add(node); }
    bool has_destination_nodes() const { return !m_destination_nodes.get().empty(); }
    std::vector<MSG_GEN_LOC_OBJ*> get_destination_nodes() const { return m_destination_nodes.get(); }
    const_iterator get_destination_nodes_begin() const { return m_destination_nodes.get().begin(); }
    const_iterator get_destination_nodes_end() const { return m_destination_nodes.get().end(); }

private:
    void transfer_form(MSG_GEN_LOC_FORM& form) override;

    MSG_GEN_LOC_PART<MSG_GEN_LOC_NODE> m_src_node;
    MSG_GEN_LOC_PART<MSG_GEN_LOC_NODE> m_oterm_node;
    MSG_GEN_LOC_PARTS<MSG_GEN_LOC_OBJ> m_destination_nodes;
};

// An instance of the design hierarchy, by the id of its hierarchy name and by the name.
class MSG_EXPORT MSG_GEN_LOC_INSTANCE : public MSG_GEN_LOC_OBJ {
public:
    MSG_GEN_LOC_KIND(MSG_GEN_LOC_INSTANCE, OBJ_INSTANCE);
    BASE_OBJ_TYPES_ENUM get_base_type() const override { return BASE_INSTANCE; }

    bool operator==(const MSG_GEN_LOC_INSTANCE& other) const;

    uint32_t get_instance_hname_id() const { return m_entity_id; }
    void set_instance_hname_id(uint32_t id) { m_entity_id = id; }
    std::string get_instance_name() const { return m_instance_name; }
    void set_instance_name(std::string name) { m_instance_name = std::move(name); }

private:
    void transfer_form(MSG_GEN_LOC_FORM& form) override;

    uint32_t m_entity_id = 0;
    std::string m_instance_name;
};

// A design partition, given by the instances at its roots.
class MSG_EXPORT MSG_GEN_LOC_PARTITION : public MSG_GEN_LOC_OBJ {
public:
    MSG_GEN_LOC_KIND(MSG_GEN_LOC_PARTITION, OBJ_PARTITION);
    BASE_OBJ_TYPES_ENUM get_base_type() const override { return BASE_NONE; }

    bool operator==(const MSG_GEN_LOC_PARTITION& other) const;

    const std::vector<MSG_GEN_LOC_OBJ*>& get_root_entities() const { return m_root_entities.get(); }
    // Every entry must be an MSG_GEN_LOC_INSTANCE.
    void set_root_entities(const std::vector<MSG_GEN_LOC_OBJ*>& entities) { m_root_entities.reset(entities); }

    // The first root entity, or null.
    MSG_GEN_LOC_INSTANCE* get_root_entity() const;
    // Replaces all root entities by this one, or by none for null.
    void set_root_entity(MSG_GEN_LOC_INSTANCE* entity);
    // An internal error when there is no root entity.
    uint32_t get_root_entity_id() const;

private:
    void transfer_form(MSG_GEN_LOC_FORM& form) override;

    MSG_GEN_LOC_PARTS<MSG_GEN_LOC_OBJ> m_root_entities;
};
