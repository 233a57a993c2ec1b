#pragma once

#include <string>

#include "trelk/nuk/msg/location/msg_location_schema.h"

// What the schemas of the two netlist viewers share: a delay notation and a view mode. Both are free texts, but two
// view modes stand for the viewer's design-rule check (DRC).
class MSG_EXPORT MSG_NETLIST_LOCATION_SCHEMA : public MSG_LOCATION_SCHEMA {
public:
    const std::string& get_delay_notation() const { return m_delay_notation; }
    void set_delay_notation(const std::string& notation) override { m_delay_notation = notation; }
    const std::string& get_view_mode() const { return m_view_mode; }
    void set_view_mode(const std::string& view_mode) { m_view_mode = view_mode; }

    bool is_drc_mode() const;  // with or without sources and destinations
    bool is_drc_src_dst_mode() const;

    // Switching a mode off empties the view mode only when it is exactly that mode.
    void set_drc_mode(bool on);
    void set_drc_src_dst_mode(bool on);

protected:
    MSG_NETLIST_LOCATION_SCHEMA() = default;
    explicit MSG_NETLIST_LOCATION_SCHEMA(const std::string& source) : MSG_LOCATION_SCHEMA(source) {}

    bool has_same_view(const MSG_NETLIST_LOCATION_SCHEMA& other) const;

    // The Tcl form around the lists of a kind: { "<kind>" "<source>" "<delay notation>" <lists> "<view mode>" }
    std::string make_form(const std::string& lists) const;

    std::string m_delay_notation;
    std::string m_view_mode;

private:
    void switch_view_mode(const char* mode, bool on);
};
