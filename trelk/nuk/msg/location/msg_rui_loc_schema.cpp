#include "trelk/nuk/msg/location/msg_rui_loc_schema.h"

#include "trelk/nuk/msg/location/internal/msg_form_reading.h"
#include "trelk/nuk/msg/location/internal/msg_tcl_words.h"

bool MSG_RUI_LOCATION_SCHEMA::operator==(const MSG_RUI_LOCATION_SCHEMA& other) const {
    return has_same_view(other) && m_node_strings == other.m_node_strings;
}

MSG_LOCATION_SCHEMA* MSG_RUI_LOCATION_SCHEMA::clone_location_schema() const {
    return new MSG_RUI_LOCATION_SCHEMA(*this);
}

std::string MSG_RUI_LOCATION_SCHEMA::get_source_position() const {
    return msg_location_type_strings[MSG_LOCATION_RUI];
}

void MSG_RUI_LOCATION_SCHEMA::to_tcl_string(std::string& out) const {
    out = make_form(msg_name_list(m_node_strings));
}

int MSG_RUI_LOCATION_SCHEMA::from_tcl_string(void* /*client_data*/, Tcl_Interp* interp, int argc, const char* argv[]) {
    enum WORD { SOURCE = 2, DELAY_NOTATION, NODES, VIEW_MODE, WORD_COUNT };
    if (argc != WORD_COUNT) {
        return TCL_ERROR;
    }
    auto schema = std::make_unique<MSG_RUI_LOCATION_SCHEMA>(argv[SOURCE]);
    schema->set_delay_notation(argv[DELAY_NOTATION]);
    schema->set_view_mode(argv[VIEW_MODE]);
    if (!msg_read_names(MSG_WORD_READER(argv[NODES]), schema->m_node_strings)) {
        return msg_fail_name_list(interp, "node names", argv[NODES]);
    }
    return msg_return_object(interp, std::move(schema));
}
