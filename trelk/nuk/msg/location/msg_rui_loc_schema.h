#pragma once

#include <list>
#include <string>

#include "trelk/nuk/msg/location/msg_netlist_loc_schema.h"

// Nodes in the Sarvik, the viewer of the RTL netlist.
class MSG_EXPORT MSG_RUI_LOCATION_SCHEMA : public MSG_NETLIST_LOCATION_SCHEMA {
public:
    using const_iterator = std::list<std::string>::const_iterator;

    MSG_RUI_LOCATION_SCHEMA() = default;
    explicit MSG_RUI_LOCATION_SCHEMA(const std::string& source) : MSG_NETLIST_LOCATION_SCHEMA(source) {}

    // Compares the node names, the delay notation and the view mode.
    bool operator==(const MSG_RUI_LOCATION_SCHEMA& other) const;

    MSG_LOCATION_SCHEMA* clone_location_schema() const override;
    std::string get_source_position() const override;
    MSG_LOCATION_TYPE get_location_type() const override { return MSG_LOCATION_RUI; }
    MSG_RUI_LOCATION_SCHEMA* cast_to_rui() override { return this; }
    const MSG_RUI_LOCATION_SCHEMA* cast_to_rui() const override { return this; }

    // { "Sarvik" "<source>" "<delay notation>" { <node> ... } "<view mode>" }
    void to_tcl_string(std::string& out) const override;
    static int from_tcl_string(void* client_data, Tcl_Interp* interp, int argc, const char* argv[]);

    void push_back_node_name(const std::string& name) override { m_node_strings.push_back(name); }
    void clear_node_string_list() { m_node_strings.clear(); }

    std::list<std::string> get_node_string_list() const { return m_node_strings; }
    const_iterator get_strings_begin() const { return m_node_strings.begin(); }
    const_iterator get_strings_end() const { return m_node_strings.end(); }
    const std::string& get_node_name(const_iterator node) const { return *node; }

    PDB_VIRTUAL_CLASS(MSG_RUI_LOCATION_SCHEMA, PDB_ODB_SEG_BASE);

private:
    std::list<std::string> m_node_strings;
};
