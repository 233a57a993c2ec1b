#include "trelk/nuk/msg/location/msg_location.h"

#include <fmt/format.h>

#include "trelk/nuk/msg/location/internal/msg_form_reading.h"
#include "trelk/nuk/msg/location/internal/msg_identifier_mgr.h"
#include "trelk/nuk/msg/location/internal/msg_schema_helpers.h"
#include "trelk/nuk/msg/location/internal/msg_tcl_words.h"

MSG_LOCATION::MSG_LOCATION(const std::string& source_name, MSG_LOCATION_SCHEMA* schema, const std::string& object)
    : m_source_name(source_name), m_location(schema), m_object(object), m_switch_focus(true) {}

MSG_LOCATION::MSG_LOCATION(const MSG_LOCATION& other) : MSG_LOCATION() {
    *this = other;
}

MSG_LOCATION& MSG_LOCATION::operator=(const MSG_LOCATION& other) {
    if (this != &other) {
        m_source_name = other.m_source_name;
        msg_replace_by_clone(m_location, other.m_location);
        m_object = other.m_object;
        m_switch_focus = other.m_switch_focus;
    }
    return *this;
}

MSG_LOCATION::~MSG_LOCATION() {
    delete m_location;
}

bool MSG_LOCATION::operator==(const MSG_LOCATION& other) const {
    return m_source_name == other.m_source_name && m_object == other.m_object &&
           msg_compare_optional_schemas(m_location, other.m_location, &MSG_LOCATION_SCHEMA::operator==);
}

bool MSG_LOCATION::match_loc(const MSG_LOCATION& other) const {
    return m_source_name == other.m_source_name && m_object == other.m_object &&
           msg_compare_optional_schemas(m_location, other.m_location, &MSG_LOCATION_SCHEMA::match_loc);
}

std::string MSG_LOCATION::get_source_name() const {
    return MSG_IDENTIFIER_MGR::instance().find_file(m_source_name);
}

void MSG_LOCATION::get_location_text(std::string* out) const {
    *out = m_source_name.empty() ? std::string() : m_source_name + ", ";
    if (m_location != nullptr) {
        std::string schema_text;
        m_location->get_location_text(&schema_text);
        *out += schema_text + ", ";
    }
    *out += m_object;
}

void MSG_LOCATION::to_tcl_string(std::string& out) const {
    out = fmt::format("{{ {} {} {} }}", msg_transformed_word(m_source_name), msg_transformed_word(m_object),
                      msg_optional_schema_form(m_location));
}

int MSG_LOCATION::from_tcl_string(void* /*client_data*/, Tcl_Interp* interp, int argc, const char* argv[]) {
    constexpr int SHORT_WORD_COUNT = 4;
    constexpr int LONG_WORD_COUNT = 5;
    Tcl_ResetResult(interp);
    if (argc != SHORT_WORD_COUNT && argc != LONG_WORD_COUNT) {
        return TCL_ERROR;
    }
    const char* source_name = argv[1];
    const char* object = argv[argc - 2];
    auto* schema = static_cast<MSG_LOCATION_SCHEMA*>(msg_read_address(argv[argc - 1]));
    return msg_return_object(interp, std::make_unique<MSG_LOCATION>(source_name, schema, object));
}
