#pragma once

#include <cstdint>
#include <list>
#include <string>

#include "trelk/nuk/msg/location/msg_location_schema.h"

class GIO_OBJECT;

// One rectangle of a schematic, with the name and the keyword of the instance drawn there.
class MSG_EXPORT MSG_GED_LOCATE_ITEM {
public:
    MSG_GED_LOCATE_ITEM() = default;
    MSG_GED_LOCATE_ITEM(int top, int left, int right, int bottom, const std::string& instance_name,
                        const std::string& keyword);

    bool operator==(const MSG_GED_LOCATE_ITEM&) const = default;

    int get_top() const { return m_top; }
    void set_top(int top) { m_top = top; }
    int get_left() const { return m_left; }
    void set_left(int left) { m_left = left; }
    int get_right() const { return m_right; }
    void set_right(int right) { m_right = right; }
    int get_bottom() const { return m_bottom; }
    void set_bottom(int bottom) { m_bottom = bottom; }
    const std::string& get_instance_name() const { return m_instance_name; }
    void set_instance_name(const std::string& instance_name) { m_instance_name = instance_name; }
    const std::string& get_keyword() const { return m_keyword; }
    void set_keyword(const std::string& keyword) { m_keyword = keyword; }

    // { <top> <left> <right> <bottom> "<instance name>" "<keyword>" }
    void to_tcl_string(std::string& out) const;
    static int from_tcl_string(void* client_data, Tcl_Interp* interp, int argc, const char* argv[]);

    PDB_CLASS(MSG_GED_LOCATE_ITEM, PDB_ODB_SEG_BASE);

private:
    int32_t m_top = 0;
    int32_t m_left = 0;
    int32_t m_right = 0;
    int32_t m_bottom = 0;
    std::string m_instance_name;
    std::string m_keyword;
};

// Places in a schematic drawing of the graphic editor.
class MSG_EXPORT MSG_GED_LOCATION_SCHEMA : public MSG_LOCATION_SCHEMA {
public:
    using const_iterator = std::list<MSG_GED_LOCATE_ITEM>::const_iterator;

    MSG_GED_LOCATION_SCHEMA() = default;
    explicit MSG_GED_LOCATION_SCHEMA(const std::string& source) : MSG_LOCATION_SCHEMA(source) {}

    // The same items in the same order.
    bool operator==(const MSG_GED_LOCATION_SCHEMA& other) const { return m_list == other.m_list; }

    MSG_LOCATION_SCHEMA* clone_location_schema() const override;
    std::string get_source_position() const override;
    MSG_LOCATION_TYPE get_location_type() const override { return MSG_LOCATION_GED; }
    MSG_GED_LOCATION_SCHEMA* cast_to_ged() override { return this; }
    const MSG_GED_LOCATION_SCHEMA* cast_to_ged() const override { return this; }

    // { Schematic "<source>" { <item> ... } }
    void to_tcl_string(std::string& out) const override;
    static int from_tcl_string(void* client_data, Tcl_Interp* interp, int argc, const char* argv[]);

    void add(const MSG_GED_LOCATE_ITEM& item) { m_list.push_back(item); }
    void add(const GIO_OBJECT* object);  // must not be null

    const_iterator get_locate_begin() const { return m_list.begin(); }
    const_iterator get_locate_end() const { return m_list.end(); }

    PDB_VIRTUAL_CLASS(MSG_GED_LOCATION_SCHEMA, PDB_ODB_SEG_BASE);

private:
    std::list<MSG_GED_LOCATE_ITEM> m_list;
};
