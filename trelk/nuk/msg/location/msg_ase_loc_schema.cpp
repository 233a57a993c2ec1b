#include "trelk/nuk/msg/location/msg_ase_loc_schema.h"

#include <fmt/format.h>

#include <iterator>

#include "trelk/nuk/gen/paths/gen_window_files.h"
#include "trelk/nuk/msg/internal/msg_debug.h"
#include "trelk/nuk/msg/location/internal/msg_form_reading.h"
#include "trelk/nuk/msg/location/internal/msg_schema_helpers.h"
#include "trelk/nuk/msg/location/internal/msg_tcl_words.h"

namespace {

// Indexed by the category's number.
constexpr const char* CATEGORIES[] = {
    "None",
    "All",
    "Locations",
    "Pin",
    "Custom region",
    "Reserve Pin",
    "Timing",
    "Multicycle",
    "tco",
    "th",
    "tpd",
    "tsu",
    "Other Timing",
    "Cliques",
    "I/O Standard",
    "Local Routing",
    "Logic Options",
    "Advanced",
    "Global Signals",
    "I/O Features",
    "I/O Timing",
    "Synthesis",
    "Parameters",
    "Simulation",
    "Cassivel Regions",
    "Pennark Timing",
};

}  // namespace

void MSG_ASE_INAME::to_tcl_string(std::string& out) const {
    out = fmt::format("{{ {} {} }}", static_cast<int32_t>(m_name_flag), msg_transformed_word(m_hpath));
}

int MSG_ASE_INAME::from_tcl_string(void* /*client_data*/, Tcl_Interp* interp, int argc, const char* argv[]) {
    enum WORD { FLAG = 1, HPATH, WORD_COUNT };
    Tcl_ResetResult(interp);
    if (argc != WORD_COUNT) {
        return msg_fail_word_count(interp, "MSG_ASE_INAME");
    }
    int flag = 0;
    if (Tcl_GetInt(interp, argv[FLAG], &flag) != TCL_OK) {
        return TCL_ERROR;
    }
    return msg_return_object(interp, std::make_unique<MSG_ASE_INAME>(argv[HPATH], flag));
}

MSG_ASE_LOCATION_SCHEMA::MSG_ASE_LOCATION_SCHEMA(int category)
    : MSG_LOCATION_SCHEMA(gen_get_ase_filename().fullpath()), m_category_enum(category) {}

bool MSG_ASE_LOCATION_SCHEMA::operator==(const MSG_ASE_LOCATION_SCHEMA& other) const {
    return m_category_enum == other.m_category_enum && m_inames == other.m_inames;
}

MSG_LOCATION_SCHEMA* MSG_ASE_LOCATION_SCHEMA::clone_location_schema() const {
    return new MSG_ASE_LOCATION_SCHEMA(*this);
}

std::string MSG_ASE_LOCATION_SCHEMA::get_source_position() const {
    std::string names;
    if (m_inames.size() == 1) {
        names = ", Name: " + m_inames.front().get_hpath();
    } else if (!m_inames.empty()) {
        names = ", <Multiple names>";
    }
    return fmt::format("Brindor [ Category: {}{} ]", get_category_string(), names);
}

std::string MSG_ASE_LOCATION_SCHEMA::get_category_string() const {
    if (m_category_enum < 0 || m_category_enum >= std::ssize(CATEGORIES)) {
        msg_debug("Unknown category in MSG_ASE_LOCATION_SCHEMA::get_category_string()");
        return {};
    }
    return CATEGORIES[m_category_enum];
}

MSG_ASE_INAME MSG_ASE_LOCATION_SCHEMA::get_iname(size_t index) const {
    return index < m_inames.size() ? m_inames[index] : MSG_ASE_INAME();
}

void MSG_ASE_LOCATION_SCHEMA::dump() const {
    msg_debug("Dumping instance of MSG_ASE_LOCATION_SCHEMA at %p", static_cast<const void*>(this));
    msg_debug("Category = %d: '%s'", m_category_enum, get_category_string().c_str());
    msg_debug("%zu iname(s)", m_inames.size());
    for (size_t i = 0; i < m_inames.size(); ++i) {
        msg_debug("Iname %zu: '%s', flag: %u", i, m_inames[i].get_hpath().c_str(), m_inames[i].get_name_flag());
    }
}

void MSG_ASE_LOCATION_SCHEMA::to_tcl_string(std::string& out) const {
    out = msg_schema_form(*this, fmt::format("{} {}", m_category_enum, msg_item_list(m_inames)));
}

int MSG_ASE_LOCATION_SCHEMA::from_tcl_string(void* /*client_data*/, Tcl_Interp* interp, int argc, const char* argv[]) {
    enum WORD { SOURCE = 2, CATEGORY, NAMES, WORD_COUNT };
    if (argc != WORD_COUNT) {
        return msg_fail_word_count(interp, "MSG_ASE_LOCATION_SCHEMA");
    }
    auto schema = std::make_unique<MSG_ASE_LOCATION_SCHEMA>(argv[SOURCE]);
    if (Tcl_GetInt(interp, argv[CATEGORY], &schema->m_category_enum) != TCL_OK ||
        !msg_read_items(interp, argv[NAMES], schema->m_inames)) {
        return TCL_ERROR;
    }
    return msg_return_object(interp, std::move(schema));
}
