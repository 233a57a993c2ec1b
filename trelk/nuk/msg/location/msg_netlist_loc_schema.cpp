#include "trelk/nuk/msg/location/msg_netlist_loc_schema.h"

#include <fmt/format.h>

#include "trelk/nuk/msg/location/internal/msg_tcl_words.h"

namespace {

constexpr const char* DRC_MODE = "DRC_MODE";
constexpr const char* DRC_SRC_DST_MODE = "DRC_SRC_DST_MODE";

}  // namespace

bool MSG_NETLIST_LOCATION_SCHEMA::is_drc_mode() const {
    return m_view_mode == DRC_MODE || is_drc_src_dst_mode();
}

bool MSG_NETLIST_LOCATION_SCHEMA::is_drc_src_dst_mode() const {
    return m_view_mode == DRC_SRC_DST_MODE;
}

void MSG_NETLIST_LOCATION_SCHEMA::set_drc_mode(bool on) {
    switch_view_mode(DRC_MODE, on);
}

void MSG_NETLIST_LOCATION_SCHEMA::set_drc_src_dst_mode(bool on) {
    switch_view_mode(DRC_SRC_DST_MODE, on);
}

void MSG_NETLIST_LOCATION_SCHEMA::switch_view_mode(const char* mode, bool on) {
    if (on) {
        m_view_mode = mode;
    } else if (m_view_mode == mode) {
        m_view_mode.clear();
    }
}

bool MSG_NETLIST_LOCATION_SCHEMA::has_same_view(const MSG_NETLIST_LOCATION_SCHEMA& other) const {
    return m_delay_notation == other.m_delay_notation && m_view_mode == other.m_view_mode;
}

std::string MSG_NETLIST_LOCATION_SCHEMA::make_form(const std::string& lists) const {
    return fmt::format("{{ {} {} {} {} {} }}", msg_quoted_word(msg_location_type_strings[get_location_type()]),
                       msg_transformed_word(get_source().c_str()), msg_transformed_word(m_delay_notation), lists,
                       msg_transformed_word(m_view_mode));
}
