#include "tov/dcl/identifier/internal/dcl_object_type_names.h"

const DCL_NAME_TABLE<DCL_OBJECT_TYPE>& dcl_object_type_names() {
    static const DCL_NAME_TABLE<DCL_OBJECT_TYPE> table{
#define DCL_OBJECT_TYPE_ROW(enumerator, name) {DCL_OBJECT_TYPE::enumerator, name},
#include "tov/dcl/identifier/data/dcl_object_types.def"
#undef DCL_OBJECT_TYPE_ROW
    };
    return table;
}
