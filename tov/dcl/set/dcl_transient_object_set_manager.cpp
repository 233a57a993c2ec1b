#include "tov/dcl/set/dcl_transient_object_set_manager.h"

#include <cstdint>

DCL_TRANSIENT_OBJECT_SET_MANAGER::DCL_TRANSIENT_OBJECT_SET::DCL_TRANSIENT_OBJECT_SET(const std::string& name)
    : DCL_OBJECT_SET(name) {}

DCL_TRANSIENT_OBJECT_SET_MANAGER::DCL_TRANSIENT_OBJECT_SET::~DCL_TRANSIENT_OBJECT_SET() = default;

DCL_TRANSIENT_OBJECT_SET_MANAGER::DCL_TRANSIENT_OBJECT_SET_MANAGER() : DCL_OBJECT_SET_MANAGER("transient") {}

DCL_TRANSIENT_OBJECT_SET_MANAGER::~DCL_TRANSIENT_OBJECT_SET_MANAGER() = default;

auto DCL_TRANSIENT_OBJECT_SET_MANAGER::get_transient_set() -> std::unique_ptr<DCL_TRANSIENT_OBJECT_SET> {
    static DCL_TRANSIENT_OBJECT_SET_MANAGER manager;
    static int32_t next_number = 1;

    const std::string name = "transient_" + std::to_string(next_number++);
    std::unique_ptr<DCL_TRANSIENT_OBJECT_SET> set(new DCL_TRANSIENT_OBJECT_SET(name));
    manager.insert_object_set(set.get());
    return set;
}
