#pragma once

#include <cstdint>

#include "tov/dcl/dcl_enum_impl.h"

struct DCL_OBJECT_TYPE_BASE {
    enum VALUE : int8_t {
#define DCL_OBJECT_TYPE_ROW(enumerator, name) enumerator,
#include "tov/dcl/identifier/data/dcl_object_types.def"
#undef DCL_OBJECT_TYPE_ROW
    };
};

// What an identifier names: DCL_OBJECT_TYPE::PORT is written "port". The default, UNKNOWN, stands for no type.
using DCL_OBJECT_TYPE = DCL_ENUM_IMPL<DCL_OBJECT_TYPE_BASE>;
