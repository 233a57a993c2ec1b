#include "trelk/nuk/msg/location/msg_ged_loc_schema.h"

#include <fmt/format.h>

#include "trelk/nuk/msg/internal/msg_check.h"
#include "trelk/nuk/msg/location/internal/msg_form_reading.h"
#include "trelk/nuk/msg/location/internal/msg_schema_helpers.h"
#include "trelk/nuk/msg/location/internal/msg_tcl_words.h"
#include "trelk/nuk/msg/location/msg_gio_object.h"

namespace {

std::string text_or_empty(const std::string* text) {
    return text != nullptr ? *text : std::string();
}

}  // namespace

MSG_GED_LOCATE_ITEM::MSG_GED_LOCATE_ITEM(int top, int left, int right, int bottom, const std::string& instance_name,
                                         const std::string& keyword)
    : m_top(top), m_left(left), m_right(right), m_bottom(bottom), m_instance_name(instance_name), m_keyword(keyword) {}

void MSG_GED_LOCATE_ITEM::to_tcl_string(std::string& out) const {
    out = fmt::format("{{ {} {} {} {} {} {} }}", m_top, m_left, m_right, m_bottom,
                      msg_transformed_word(m_instance_name), msg_transformed_word(m_keyword));
}

int MSG_GED_LOCATE_ITEM::from_tcl_string(void* /*client_data*/, Tcl_Interp* interp, int argc, const char* argv[]) {
    enum WORD { TOP = 1, LEFT, RIGHT, BOTTOM, INSTANCE_NAME, KEYWORD, WORD_COUNT };
    Tcl_ResetResult(interp);
    int edge[WORD_COUNT] = {};
    if (argc != WORD_COUNT || !msg_read_numbers(interp, argv, TOP, BOTTOM, edge)) {
        return TCL_ERROR;
    }
    return msg_return_object(interp,
                             std::make_unique<MSG_GED_LOCATE_ITEM>(edge[TOP], edge[LEFT], edge[RIGHT], edge[BOTTOM],
                                                                   argv[INSTANCE_NAME], argv[KEYWORD]));
}

MSG_LOCATION_SCHEMA* MSG_GED_LOCATION_SCHEMA::clone_location_schema() const {
    return new MSG_GED_LOCATION_SCHEMA(*this);
}

std::string MSG_GED_LOCATION_SCHEMA::get_source_position() const {
    return msg_location_type_strings[MSG_LOCATION_GED];
}

void MSG_GED_LOCATION_SCHEMA::add(const GIO_OBJECT* object) {
    MSG_CHECK(object != NULL);
    enum EDGE { LEFT, TOP, RIGHT, BOTTOM, EDGE_COUNT };
    int edge[EDGE_COUNT] = {};
    object->get_bounding_rectangle(edge);
    const std::string instance_name = text_or_empty(object->get_instance_name());
    const std::string keyword = text_or_empty(object->get_keyword());
    m_list.emplace_back(edge[TOP], edge[LEFT], edge[RIGHT], edge[BOTTOM], instance_name, keyword);
}

void MSG_GED_LOCATION_SCHEMA::to_tcl_string(std::string& out) const {
    out = msg_schema_form(*this, msg_item_list(m_list));
}

int MSG_GED_LOCATION_SCHEMA::from_tcl_string(void* /*client_data*/, Tcl_Interp* interp, int argc, const char* argv[]) {
    enum WORD { SOURCE = 2, ITEMS, WORD_COUNT };
    if (argc != WORD_COUNT) {
        return TCL_ERROR;
    }
    auto schema = std::make_unique<MSG_GED_LOCATION_SCHEMA>(argv[SOURCE]);
    if (!msg_read_items(interp, argv[ITEMS], schema->m_list)) {
        return TCL_ERROR;
    }
    return msg_return_object(interp, std::move(schema));
}
