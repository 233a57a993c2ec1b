#include "trelk/nuk/msg/location/msg_ppl_loc_schema.h"

#include "trelk/nuk/msg/location/internal/msg_form_reading.h"
#include "trelk/nuk/msg/location/internal/msg_schema_helpers.h"
#include "trelk/nuk/msg/location/internal/msg_tcl_words.h"

bool MSG_PPL_LOCATION_SCHEMA::operator==(const MSG_PPL_LOCATION_SCHEMA& other) const {
    return m_option_enum == other.m_option_enum && m_node_strings == other.m_node_strings;
}

MSG_LOCATION_SCHEMA* MSG_PPL_LOCATION_SCHEMA::clone_location_schema() const {
    return new MSG_PPL_LOCATION_SCHEMA(*this);
}

std::string MSG_PPL_LOCATION_SCHEMA::get_source_position() const {
    return "ashcot";
}

void MSG_PPL_LOCATION_SCHEMA::to_tcl_string(std::string& out) const {
    out = msg_schema_form(*this, msg_name_list(m_node_strings));
}

int MSG_PPL_LOCATION_SCHEMA::from_tcl_string(void* /*client_data*/, Tcl_Interp* interp, int argc, const char* argv[]) {
    enum WORD { SOURCE = 2, NODES, WORD_COUNT };
    if (argc != WORD_COUNT) {
        return msg_fail_word_count(interp, "MSG_PPL_LOCATION_SCHEMA");
    }
    auto schema = std::make_unique<MSG_PPL_LOCATION_SCHEMA>(argv[SOURCE]);
    if (!msg_read_names(MSG_WORD_READER(argv[NODES]), schema->m_node_strings)) {
        return msg_fail_name_list(interp, "node names", argv[NODES]);
    }
    return msg_return_object(interp, std::move(schema));
}
