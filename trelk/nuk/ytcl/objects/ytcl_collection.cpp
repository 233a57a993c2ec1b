#include "trelk/nuk/ytcl/objects/ytcl_collection.h"

#include <unordered_map>
#include <utility>

#include "trelk/h/brenvox_no_destructor.h"
#include "trelk/nuk/ytcl/internal/ytcl_check.h"
#include "trelk/nuk/ytcl/objects/internal/ytcl_object_state.h"
#include "trelk/nuk/ytcl/objects/ytcl_obj.h"

namespace {

// By the name of the Tcl type.
YTCL_OUTLIVES_INTERPRETER std::unordered_map<std::string, YTCL_OBJ_COLLECTION_TYPE*> g_collection_types;

YTCL_COLLECTION* find_named_collection(Tcl_Obj* value) {
    const YTCL_COLLECTION::NAME_MAP& collections = YTCL_COLLECTION::get_collection_name_map();
    const auto entry = collections.find(Tcl_GetString(value));
    return entry != collections.end() ? entry->second.get() : nullptr;
}

}  // namespace

YTCL_OBJ_COLLECTION_ITER::YTCL_OBJ_COLLECTION_ITER(Tcl_Obj* collection_obj) {
    hold(collection_obj);
}

YTCL_OBJ_COLLECTION_ITER::YTCL_OBJ_COLLECTION_ITER(YTCL_OBJ* ytcl_col) {
    YTCL_CHECK(ytcl_col != 0);
    hold(ytcl_col->get_tcl_obj());
}

YTCL_OBJ_COLLECTION_ITER::YTCL_OBJ_COLLECTION_ITER(const YTCL_OBJ_COLLECTION_ITER& other) {
    hold(other.m_collection_obj);
}

YTCL_OBJ_COLLECTION_ITER& YTCL_OBJ_COLLECTION_ITER::operator=(const YTCL_OBJ_COLLECTION_ITER& other) {
    hold(other.m_collection_obj);
    return *this;
}

YTCL_OBJ_COLLECTION_ITER::~YTCL_OBJ_COLLECTION_ITER() {
    hold(nullptr);
}

void YTCL_OBJ_COLLECTION_ITER::hold(Tcl_Obj* value) {
    if (value != nullptr) {
        Tcl_IncrRefCount(value);
    }
    if (Tcl_Obj* released = std::exchange(m_collection_obj, value)) {
        Tcl_DecrRefCount(released);
    }
}

void YTCL_OBJ_COLLECTION_ITER::delete_iter(YTCL_OBJ_COLLECTION_ITER* iter) {
    delete iter;
}

YTCL_COLLECTION::~YTCL_COLLECTION() = default;

YTCL_COLLECTION::NAME_MAP& YTCL_COLLECTION::get_collection_name_map() {
    static BRENVOX_NO_DESTRUCTOR<NAME_MAP> collections;
    return *collections;
}

void ytcl_register_obj_collection_type(YTCL_OBJ_COLLECTION_TYPE* type) {
    YTCL_CHECK(type != 0);
    YTCL_CHECK(type->obj_type != 0);
    YTCL_CHECK(type->obj_type->name != 0);
    const auto entry = g_collection_types.emplace(type->obj_type->name, type).first;
    YTCL_CHECK_TEXT(entry->second == type, "Multiple collections registered using the same type name");

    if (const Tcl_ObjType* known = Tcl_GetObjType(type->obj_type->name)) {
        YTCL_CHECK_TEXT(known == type->obj_type, "Multiple Tcl_ObjType registered using the same type name");
    } else {
        Tcl_RegisterObjType(type->obj_type);
    }
}

YTCL_OBJ_COLLECTION_TYPE* ytcl_get_obj_collection_type(Tcl_Obj* value) {
    if (value->typePtr == nullptr || value->typePtr->name == nullptr) {
        return nullptr;
    }
    const auto entry = g_collection_types.find(value->typePtr->name);
    return entry != g_collection_types.end() ? entry->second : nullptr;
}

YTCL_OBJ_COLLECTION_ITER* ytcl_iter_from_collection_obj(Tcl_Obj* value) {
    if (YTCL_OBJ* obj = YTCL_OBJ::get_ytcl_obj(value)) {
        return obj->create_collection_iter();
    }
    if (YTCL_COLLECTION* collection = find_named_collection(value)) {
        return collection->create_collection_iter();
    }
    const YTCL_OBJ_COLLECTION_TYPE* type = ytcl_get_obj_collection_type(value);
    return type != nullptr ? type->create_iter(value) : nullptr;
}

void ytcl_delete_collection_obj_iter(Tcl_Obj* value, YTCL_OBJ_COLLECTION_ITER* iter) {
    YTCL_CHECK(iter);
    if (YTCL_OBJ* obj = YTCL_OBJ::get_ytcl_obj(value)) {
        obj->delete_collection_iter(iter);
    } else if (YTCL_COLLECTION* collection = find_named_collection(value)) {
        collection->delete_collection_iter(iter);
    } else if (const YTCL_OBJ_COLLECTION_TYPE* type = ytcl_get_obj_collection_type(value)) {
        type->delete_iter(value, iter);
    }
}
