#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "trelk/nuk/msg/location/msg_location_schema.h"

// An instance that an assignment concerns: its hierarchy path, and a flag word that only the editor interprets.
class MSG_EXPORT MSG_ASE_INAME {
public:
    MSG_ASE_INAME() = default;
    MSG_ASE_INAME(const std::string& hpath, unsigned int name_flag) : m_hpath(hpath), m_name_flag(name_flag) {}

    bool operator==(const MSG_ASE_INAME&) const = default;

    std::string get_hpath() const { return m_hpath; }
    void set_hpath(const std::string& hpath) { m_hpath = hpath; }
    unsigned int get_name_flag() const { return m_name_flag; }
    void set_name_flag(unsigned int name_flag) { m_name_flag = name_flag; }

    // { <flag> "<path>" }
    void to_tcl_string(std::string& out) const;
    static int from_tcl_string(void* client_data, Tcl_Interp* interp, int argc, const char* argv[]);

    PDB_CLASS(MSG_ASE_INAME, PDB_ODB_SEG_BASE);

private:
    std::string m_hpath;
    uint32_t m_name_flag = 0;
};

// A category of assignments in the Brindor window, and the instances concerned.
class MSG_EXPORT MSG_ASE_LOCATION_SCHEMA : public MSG_LOCATION_SCHEMA {
public:
    static constexpr int CATEGORY_ALL = 1;

    // The source of these two is the window's settings file.
    MSG_ASE_LOCATION_SCHEMA() : MSG_ASE_LOCATION_SCHEMA(CATEGORY_ALL) {}
    explicit MSG_ASE_LOCATION_SCHEMA(int category);

    explicit MSG_ASE_LOCATION_SCHEMA(const std::string& source) : MSG_LOCATION_SCHEMA(source) {}

    // The same category, and the same names in the same order.
    bool operator==(const MSG_ASE_LOCATION_SCHEMA& other) const;

    MSG_LOCATION_SCHEMA* clone_location_schema() const override;
    std::string get_source_position() const override;
    MSG_LOCATION_TYPE get_location_type() const override { return MSG_LOCATION_ASE; }
    MSG_ASE_LOCATION_SCHEMA* cast_to_ase() override { return this; }
    const MSG_ASE_LOCATION_SCHEMA* cast_to_ase() const override { return this; }

    // { Assignment "<source>" <category> { <name> ... } }
    void to_tcl_string(std::string& out) const override;
    static int from_tcl_string(void* client_data, Tcl_Interp* interp, int argc, const char* argv[]);

    int get_category_enum() const { return m_category_enum; }
    void set_category_enum(int category) { m_category_enum = category; }
    std::string get_category_string() const;  // empty for an unknown category

    void add_iname(const std::string& hpath, unsigned int name_flag) { m_inames.emplace_back(hpath, name_flag); }
    void push_back_node_name(const std::string& name) override { add_iname(name, 0); }
    size_t get_number_of_inames() const { return m_inames.size(); }
    MSG_ASE_INAME get_iname(size_t index) const;  // an empty name beyond the end

    // Describes the schema in debug messages.
    void dump() const;

    PDB_VIRTUAL_CLASS(MSG_ASE_LOCATION_SCHEMA, PDB_ODB_SEG_BASE);

private:
    int32_t m_category_enum = CATEGORY_ALL;
    std::vector<MSG_ASE_INAME> m_inames;
};
