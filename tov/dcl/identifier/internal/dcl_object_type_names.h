#pragma once

#include "tov/dcl/identifier/dcl_object_type.h"
#include "tov/dcl/internal/dcl_name_table.h"

const DCL_NAME_TABLE<DCL_OBJECT_TYPE>& dcl_object_type_names();
