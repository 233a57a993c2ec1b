#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "trelk/nuk/msg/location/msg_netlist_loc_schema.h"

// A node of the mapped or placed netlist. The delays are texts for display, such as "1.2 ns".
struct MSG_EXPORT MSG_NODE_INFO {
    std::string node_name;
    std::string ic_delay;  // of the interconnect
    std::string cell_delay;
    std::vector<std::string> destination_name_list;  // the nodes that this one drives

    PDB_CLASS(MSG_NODE_INFO, PDB_ODB_SEG_BASE);
};

// Nodes in the Morvane, the viewer of the mapped and the placed netlist.
class MSG_EXPORT MSG_TUI_LOCATION_SCHEMA : public MSG_NETLIST_LOCATION_SCHEMA {
public:
    using const_iterator = std::vector<MSG_NODE_INFO>::const_iterator;

    MSG_TUI_LOCATION_SCHEMA() = default;
    explicit MSG_TUI_LOCATION_SCHEMA(const std::string& source) : MSG_NETLIST_LOCATION_SCHEMA(source) {}

    // Compares the nodes' names and delays (blanks aside), the delay notation and the view mode.
    bool operator==(const MSG_TUI_LOCATION_SCHEMA& other) const;

    MSG_LOCATION_SCHEMA* clone_location_schema() const override;
    std::string get_source_position() const override;
    MSG_LOCATION_TYPE get_location_type() const override { return MSG_LOCATION_TUI; }
    MSG_TUI_LOCATION_SCHEMA* cast_to_tui() override { return this; }
    const MSG_TUI_LOCATION_SCHEMA* cast_to_tui() const override { return this; }

    // { "Morvane" "<source>" "<delay notation>" { <node> {<destination> ...} ... } { <IC delay> ... }
    // { <cell delay> ... } "<view mode>" }. Each delay loses its first blank; the view type is not part of the form.
    void to_tcl_string(std::string& out) const override;
    static int from_tcl_string(void* client_data, Tcl_Interp* interp, int argc, const char* argv[]);

    void push_back_node_name(const std::string& name) override;
    // The destinations are copied, and must not be null.
    virtual void push_back_dest_node_name(const std::string& name, const std::vector<std::string>* destinations);
    void push_back_node_info(const MSG_NODE_INFO& node) { m_node_list.push_back(node); }
    void clear_node_list() { m_node_list.clear(); }

    std::vector<MSG_NODE_INFO> get_node_list() const { return m_node_list; }
    const_iterator get_node_list_begin() const { return m_node_list.begin(); }
    const_iterator get_node_list_end() const { return m_node_list.end(); }
    const std::string& get_node_name(const_iterator node) const { return node->node_name; }

    // 0 is the mapped netlist, any other value the placed one.
    int get_view_type_enum() const { return m_view_type_enum; }
    void set_view_type_enum(int view_type) { m_view_type_enum = view_type; }

    PDB_VIRTUAL_CLASS(MSG_TUI_LOCATION_SCHEMA, PDB_ODB_SEG_BASE);

private:
    std::vector<MSG_NODE_INFO> m_node_list;
    int32_t m_view_type_enum = 0;
};
