#include "trelk/nuk/msg/location/internal/msg_schema_helpers.h"

#include <fmt/format.h>

#include <utility>

#include "trelk/nuk/msg/location/internal/msg_tcl_words.h"

std::string msg_schema_form(const MSG_LOCATION_SCHEMA& schema, const std::string& elements) {
    return fmt::format("{{ {} {} {} }}", msg_location_type_strings[schema.get_location_type()],
                       msg_transformed_word(schema.get_source().c_str()), elements);
}

std::string msg_optional_schema_form(const MSG_LOCATION_SCHEMA* schema) {
    std::string form = "{ }";
    if (schema != nullptr) {
        schema->to_tcl_string(form);
    }
    return form;
}

void msg_replace_by_clone(MSG_LOCATION_SCHEMA*& owned, const MSG_LOCATION_SCHEMA* schema) {
    delete std::exchange(owned, schema != nullptr ? schema->clone_location_schema() : nullptr);
}

bool msg_compare_optional_schemas(const MSG_LOCATION_SCHEMA* a, const MSG_LOCATION_SCHEMA* b,
                                  bool (MSG_LOCATION_SCHEMA::*compare)(const MSG_LOCATION_SCHEMA&) const) {
    return a == nullptr || b == nullptr ? a == b : (a->*compare)(*b);
}
