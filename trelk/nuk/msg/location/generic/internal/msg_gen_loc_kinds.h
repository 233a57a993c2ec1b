#pragma once

#include <cstddef>
#include <memory>
#include <span>

#include "trelk/nuk/msg/location/generic/msg_gen_loc_obj.h"

// What is known of a kind before there is an object of it.
struct MSG_GEN_LOC_KIND_INFO {
    std::unique_ptr<MSG_GEN_LOC_OBJ> (*make)();
    const char* debug_text;
    size_t form_size;         // the elements of its Tcl form, the type number included
    const char* form_ending;  // with or without a blank, as stored forms have it
};

// Null for a number that names no kind.
const MSG_GEN_LOC_KIND_INFO* msg_find_gen_loc_kind(int type);

// The base types of the objects together.
MSG_GEN_LOC_OBJ::BASE_OBJ_TYPES_ENUM msg_combine_base_types(std::span<MSG_GEN_LOC_OBJ* const> objects);
