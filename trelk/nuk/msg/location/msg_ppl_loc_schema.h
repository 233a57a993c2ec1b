#pragma once

#include <cstdint>
#include <list>
#include <string>

#include "trelk/nuk/msg/location/msg_location_schema.h"

// Nodes and pin locations in the Pellick, with an option number that only that tool interprets.
class MSG_EXPORT MSG_PPL_LOCATION_SCHEMA : public MSG_LOCATION_SCHEMA {
public:
    MSG_PPL_LOCATION_SCHEMA() = default;
    explicit MSG_PPL_LOCATION_SCHEMA(const std::string& source) : MSG_LOCATION_SCHEMA(source) {}

    // Compares the node names and the option.
    bool operator==(const MSG_PPL_LOCATION_SCHEMA& other) const;

    MSG_LOCATION_SCHEMA* clone_location_schema() const override;
    std::string get_source_position() const override;
    MSG_LOCATION_TYPE get_location_type() const override { return MSG_LOCATION_PPL; }
    MSG_PPL_LOCATION_SCHEMA* cast_to_ppl() override { return this; }
    const MSG_PPL_LOCATION_SCHEMA* cast_to_ppl() const override { return this; }

    // { Pellick "<source>" { <node> ... } }: the location names and the option are not part of the form.
    void to_tcl_string(std::string& out) const override;
    static int from_tcl_string(void* client_data, Tcl_Interp* interp, int argc, const char* argv[]);

    void push_back_node_name(const std::string& name) override { m_node_strings.push_back(name); }
    void push_back_location_name(const std::string& name) { m_location_strings.push_back(name); }
    std::list<std::string> get_node_string_list() const { return m_node_strings; }
    std::list<std::string> get_location_string_list() const { return m_location_strings; }

    int get_option_enum() const { return m_option_enum; }
    void set_option_enum(int option) { m_option_enum = option; }

    PDB_VIRTUAL_CLASS(MSG_PPL_LOCATION_SCHEMA, PDB_ODB_SEG_BASE);

private:
    std::list<std::string> m_node_strings;
    std::list<std::string> m_location_strings;
    int32_t m_option_enum = 0;
};
