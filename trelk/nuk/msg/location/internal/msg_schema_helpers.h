// Helpers for everything that holds or writes a schema.
#pragma once

#include <string>

#include "trelk/nuk/msg/location/msg_location_schema.h"

// The form of a kind: "{ ", the kind word, the resolved source as a word, the kind's own elements, " }".
std::string msg_schema_form(const MSG_LOCATION_SCHEMA& schema, const std::string& elements);

// The schema's own form, or "{ }" for null.
std::string msg_optional_schema_form(const MSG_LOCATION_SCHEMA* schema);

// Makes `owned` a clone of the schema, or null for null. The schema may be `owned` itself or a part of it.
void msg_replace_by_clone(MSG_LOCATION_SCHEMA*& owned, const MSG_LOCATION_SCHEMA* schema);

// Whether both are null, or neither is and the comparison holds.
bool msg_compare_optional_schemas(const MSG_LOCATION_SCHEMA* a, const MSG_LOCATION_SCHEMA* b,
                                  bool (MSG_LOCATION_SCHEMA::*compare)(const MSG_LOCATION_SCHEMA&) const);
