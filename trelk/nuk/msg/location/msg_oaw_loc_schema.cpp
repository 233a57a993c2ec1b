#include "trelk/nuk/msg/location/msg_oaw_loc_schema.h"

#include "trelk/nuk/msg/location/internal/msg_form_reading.h"
#include "trelk/nuk/msg/location/internal/msg_schema_helpers.h"
#include "trelk/nuk/msg/location/internal/msg_tcl_words.h"

bool MSG_OAW_LOCATION_SCHEMA::operator==(const MSG_OAW_LOCATION_SCHEMA& other) const {
    return m_recommendation == other.m_recommendation && get_source() == other.get_source();
}

MSG_LOCATION_SCHEMA* MSG_OAW_LOCATION_SCHEMA::clone_location_schema() const {
    return new MSG_OAW_LOCATION_SCHEMA(*this);
}

std::string MSG_OAW_LOCATION_SCHEMA::get_source_position() const {
    return msg_location_type_strings[MSG_LOCATION_OAW];
}

void MSG_OAW_LOCATION_SCHEMA::to_tcl_string(std::string& out) const {
    out = msg_schema_form(*this, msg_quoted_word(m_recommendation));
}

int MSG_OAW_LOCATION_SCHEMA::from_tcl_string(void* /*client_data*/, Tcl_Interp* interp, int argc, const char* argv[]) {
    enum WORD { SOURCE = 2, RECOMMENDATION, WORD_COUNT };
    if (argc != WORD_COUNT) {
        return msg_fail_word_count(interp, "MSG_OAW_LOCATION_SCHEMA");
    }
    auto schema = std::make_unique<MSG_OAW_LOCATION_SCHEMA>(argv[SOURCE]);
    schema->m_recommendation = argv[RECOMMENDATION];
    return msg_return_object(interp, std::move(schema));
}
