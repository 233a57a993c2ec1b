#pragma once

#include "trelk/nuk/msg/location/msg_location.h"
#include "trelk/nuk/msg/location/msg_text_loc_schema.h"

// Null when the location has no schema or one of another kind.
inline const MSG_TEXT_LOCATION_SCHEMA* msg_text_schema_of(const MSG_LOCATION& location) {
    const MSG_LOCATION_SCHEMA* schema = location.get_location();
    return schema != nullptr && schema->get_location_type() == MSG_LOCATION_TEXT ? schema->cast_to_text() : nullptr;
}
