#include "trelk/nuk/msg/location/msg_text_loc_schema.h"

#include <fmt/format.h>

#include "trelk/nuk/msg/location/internal/msg_form_reading.h"
#include "trelk/nuk/msg/location/internal/msg_schema_helpers.h"

MSG_TEXT_LOCATION_SCHEMA::MSG_TEXT_LOCATION_SCHEMA(const std::string& source, int line, int column, int line_end,
                                                   int column_end)
    : MSG_LOCATION_SCHEMA(source), m_line(line), m_column(column), m_line_end(line_end), m_column_end(column_end) {}

bool MSG_TEXT_LOCATION_SCHEMA::operator==(const MSG_TEXT_LOCATION_SCHEMA& other) const {
    return m_line == other.m_line && m_column == other.m_column && m_line_end == other.m_line_end &&
           m_column_end == other.m_column_end && m_halt == other.m_halt;
}

void MSG_TEXT_LOCATION_SCHEMA::get_location_text(std::string* out) const {
    *out = fmt::format("{}({})", get_source().c_str(), get_line());
}

MSG_LOCATION_SCHEMA* MSG_TEXT_LOCATION_SCHEMA::clone_location_schema() const {
    return new MSG_TEXT_LOCATION_SCHEMA(*this);
}

std::string MSG_TEXT_LOCATION_SCHEMA::get_source_position() const {
    return m_column < 0 ? fmt::format("line {}", m_line) : fmt::format("line {}, column {}", m_line, m_column);
}

void MSG_TEXT_LOCATION_SCHEMA::to_tcl_string(std::string& out) const {
    out = msg_schema_form(*this, fmt::format("{} {} {} {}", m_line, m_column, int{m_halt}, int{m_text_type}));
}

int MSG_TEXT_LOCATION_SCHEMA::from_tcl_string(void* /*client_data*/, Tcl_Interp* interp, int argc, const char* argv[]) {
    enum WORD { SOURCE = 2, LINE, COLUMN, HALT, TEXT_TYPE, WORD_COUNT };
    Tcl_ResetResult(interp);
    int number[WORD_COUNT] = {};
    if (argc != WORD_COUNT || !msg_read_numbers(interp, argv, LINE, TEXT_TYPE, number)) {
        return TCL_ERROR;
    }
    auto schema = std::make_unique<MSG_TEXT_LOCATION_SCHEMA>(argv[SOURCE], number[LINE], number[COLUMN]);
    if (number[HALT] != 0) {
        schema->set_halt();
    }
    if (number[TEXT_TYPE] < TEXT_TYPE_COUNT) {
        schema->set_text_type(static_cast<TEXT_TYPE_ENUM>(number[TEXT_TYPE]));
    }
    return msg_return_object(interp, std::move(schema));
}
