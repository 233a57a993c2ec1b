#include "trelk/nuk/msg/location/msg_wed_loc_schema.h"

#include <fmt/format.h>

#include "trelk/nuk/big/big_time.h"
#include "trelk/nuk/msg/location/internal/msg_form_reading.h"
#include "trelk/nuk/msg/location/internal/msg_schema_helpers.h"
#include "trelk/nuk/msg/location/internal/msg_tcl_words.h"

namespace {

// Enough for every picosecond of a time that is shown in seconds.
constexpr unsigned short TIME_DECIMALS = 12;

std::string time_word(int64_t picoseconds) {
    return msg_quoted_word(BIG_TIME(picoseconds).to_string(TIME_DECIMALS));
}

int64_t read_time(const char* text) {
    return BIG_TIME(std::string(text), /*report=*/true).get_storage_number();
}

}  // namespace

MSG_WED_LOCATION_SCHEMA::MSG_WED_LOCATION_SCHEMA(const std::string& source, const std::string& node_name,
                                                 const int64_t& start_time, const int64_t& end_time,
                                                 const std::string& compare_file_name)
    : MSG_LOCATION_SCHEMA(source),
      m_node_name(node_name),
      m_start_time(start_time),
      m_end_time(end_time),
      m_source_file_name(source),
      m_compare_file_name(compare_file_name) {}

bool MSG_WED_LOCATION_SCHEMA::operator==(const MSG_WED_LOCATION_SCHEMA& other) const {
    return m_start_time == other.m_start_time && m_end_time == other.m_end_time && m_node_name == other.m_node_name &&
           m_compare_file_name == other.m_compare_file_name;
}

MSG_LOCATION_SCHEMA* MSG_WED_LOCATION_SCHEMA::clone_location_schema() const {
    return new MSG_WED_LOCATION_SCHEMA(*this);
}

std::string MSG_WED_LOCATION_SCHEMA::get_source_position() const {
    return msg_location_type_strings[MSG_LOCATION_WED];
}

void MSG_WED_LOCATION_SCHEMA::to_tcl_string(std::string& out) const {
    out = msg_schema_form(*this, fmt::format("{} {} {} {}", msg_transformed_word(m_node_name), time_word(m_start_time),
                                             time_word(m_end_time), msg_quoted_word(m_compare_file_name)));
}

int MSG_WED_LOCATION_SCHEMA::from_tcl_string(void* /*client_data*/, Tcl_Interp* interp, int argc, const char* argv[]) {
    enum WORD { SOURCE = 2, NODE_NAME, START_TIME, END_TIME, COMPARE_FILE, WORD_COUNT };
    Tcl_ResetResult(interp);
    if (argc != WORD_COUNT) {
        return TCL_ERROR;
    }
    const int64_t start_time = read_time(argv[START_TIME]);
    const int64_t end_time = read_time(argv[END_TIME]);
    return msg_return_object(interp, std::make_unique<MSG_WED_LOCATION_SCHEMA>(
                                         argv[SOURCE], argv[NODE_NAME], start_time, end_time, argv[COMPARE_FILE]));
}
