#include "trelk/nuk/msg/location/generic/msg_gen_loc_schema.h"

#include <memory>
#include <span>
#include <typeinfo>
#include <vector>

#include "trelk/nuk/msg/internal/msg_check.h"
#include "trelk/nuk/msg/location/generic/internal/msg_gen_loc_kinds.h"
#include "trelk/nuk/msg/location/generic/msg_gen_loc_netlist.h"
#include "trelk/nuk/msg/location/generic/msg_gen_loc_places.h"
#include "trelk/nuk/msg/location/msg_location.h"
#include "trelk/nuk/msg/location/msg_text_loc_schema.h"
#include "trelk/nuk/msg/message/msg_post.h"

namespace {

std::vector<MSG_GEN_LOCATION_SCHEMA*> generic_schemas_of(const MSG_POST& msg) {
    std::vector<MSG_GEN_LOCATION_SCHEMA*> schemas;
    for (const MSG_LOCATION* loc : msg.locations()) {
        MSG_CHECK(loc);
        MSG_LOCATION_SCHEMA* schema = loc->get_location();
        if (schema != nullptr && schema->get_location_type() == MSG_LOCATION_GEN) {
            schemas.push_back(schema->cast_to_gen());
        }
    }
    return schemas;
}

}  // namespace

MSG_GEN_LOC_OBJ::BASE_OBJ_TYPES_ENUM msg_combine_base_types(std::span<MSG_GEN_LOC_OBJ* const> objects) {
    // Node lists inside node lists are opened here rather than asked, so that no depth of them exhausts the stack.
    uint32_t types = MSG_GEN_LOC_OBJ::BASE_NONE;
    std::vector<std::span<MSG_GEN_LOC_OBJ* const>> pending{objects};
    while (!pending.empty()) {
        const std::span<MSG_GEN_LOC_OBJ* const> next = pending.back();
        pending.pop_back();
        for (const MSG_GEN_LOC_OBJ* gen_loc_obj : next) {
            MSG_CHECK(gen_loc_obj);
            if (typeid(*gen_loc_obj) == typeid(MSG_GEN_LOC_NODE_LIST)) {
                const auto& list = static_cast<const MSG_GEN_LOC_NODE_LIST&>(*gen_loc_obj);
                pending.emplace_back(list.get_nodes_begin(), list.get_nodes_end());
            } else {
                types |= gen_loc_obj->get_base_type();
            }
        }
    }
    return static_cast<MSG_GEN_LOC_OBJ::BASE_OBJ_TYPES_ENUM>(types);
}

unsigned int MSG_GEN_LOCATION_SCHEMA::get_object_types() const {
    return msg_combine_base_types(m_objects.get());
}

void msg_add_gen_loc_obj_to_msg(MSG_POST* msg, MSG_GEN_LOC_OBJ* obj) {
    MSG_CHECK(msg != NULL);
    if (const auto schemas = generic_schemas_of(*msg); !schemas.empty()) {
        schemas.back()->add_object(obj);
        return;
    }
    MSG_GEN_LOCATION_SCHEMA schema;
    schema.add_object(obj);
    msg->add_location("loc", &schema, "", "");
}

unsigned int msg_get_gen_location_types(MSG_POST* msg) {
    unsigned int types = MSG_GEN_LOC_OBJ::BASE_NONE;
    if (msg != nullptr) {
        for (const MSG_GEN_LOCATION_SCHEMA* schema : generic_schemas_of(*msg)) {
            types |= schema->get_object_types();
        }
    }
    return types;
}

MSG_GEN_LOCATION_SCHEMA* msg_convert_text_loc_schema_to_gen_loc_schema(const MSG_TEXT_LOCATION_SCHEMA* text) {
    if (text == nullptr) {
        return nullptr;
    }
    auto range = std::make_unique<MSG_GEN_LOC_TEXT_LOCATION>();
    range->set_line(text->get_line());
    range->set_column(text->get_column());
    range->set_line_end(text->get_line_end());
    range->set_column_end(text->get_column_end());
    range->set_halt(text->is_halt());

    auto schema = std::make_unique<MSG_GEN_LOCATION_SCHEMA>(text->get_source().get_string());
    schema->add_object(range.release());
    return schema.release();
}
