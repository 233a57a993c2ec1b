#include "trelk/nuk/ytcl/objects/ytcl_obj.h"

#include <algorithm>
#include <cstring>

#include "trelk/nuk/ytcl/internal/ytcl_check.h"
#include "trelk/nuk/ytcl/interpreter/ytcl_interpreter.h"
#include "trelk/nuk/ytcl/objects/internal/ytcl_object_state.h"
#include "trelk/nuk/ytcl/objects/ytcl_collection.h"
#include "trelk/nuk/ytcl/objects/ytcl_obj_name_mapper.h"

namespace {

YTCL_OUTLIVES_INTERPRETER YTCL_OBJ_NAME_MAPPER g_names;

YTCL_OBJ* object_of(Tcl_Obj* value) {
    return static_cast<YTCL_OBJ*>(value->internalRep.twoPtrValue.ptr1);
}

void clear_internal_form(Tcl_Obj* value) {
    value->typePtr = nullptr;
    value->internalRep.twoPtrValue.ptr1 = nullptr;
}

}  // namespace

void ytcl_set_string_form(Tcl_Obj* value, const char* text) {
    const size_t length = std::strlen(text);
    char* copy = Tcl_Alloc(static_cast<unsigned int>(length + 1));
    std::memcpy(copy, text, length + 1);
    Tcl_InvalidateStringRep(value);
    value->bytes = copy;
    value->length = static_cast<int>(length);
}

YTCL_OBJ::YTCL_OBJ() : YTCL_OBJ(Tcl_NewObj()) {}

YTCL_OBJ::YTCL_OBJ(Tcl_Obj* value) {
    attach(value);
    Tcl_InvalidateStringRep(value);
}

YTCL_OBJ::YTCL_OBJ(const YTCL_OBJ& /*other*/) {}

YTCL_OBJ& YTCL_OBJ::operator=(const YTCL_OBJ& /*other*/) {
    return *this;
}

YTCL_OBJ::~YTCL_OBJ() {
    // An owner may destroy the object without delete_obj; its name must not outlast it.
    g_names.remove_from_map(this);
    for (Tcl_Obj* value : m_tcl_objs) {
        clear_internal_form(value);
        ytcl_set_string_form(value, "_deleted_object_");
    }
}

void YTCL_OBJ::attach(Tcl_Obj* value) {
    m_tcl_objs.push_back(value);
    value->typePtr = type();
    value->internalRep.twoPtrValue.ptr1 = this;
}

void YTCL_OBJ::delete_collection_iter(YTCL_OBJ_COLLECTION_ITER* iter) {
    YTCL_OBJ_COLLECTION_ITER::delete_iter(iter);
}

const Tcl_ObjType* YTCL_OBJ::get_type() const {
    return is_valid() ? m_tcl_objs.front()->typePtr : nullptr;
}

Tcl_Obj* YTCL_OBJ::get_tcl_obj() const {
    YTCL_CHECK(is_valid());
    return m_tcl_objs.front();
}

void YTCL_OBJ::tcl_incrRefCount() {
    Tcl_IncrRefCount(get_tcl_obj());
}

void YTCL_OBJ::tcl_decrRefCount() {
    Tcl_DecrRefCount(get_tcl_obj());
}

Tcl_ObjType* YTCL_OBJ::type() {
    static Tcl_ObjType record = {"BRENVOX_TCL_OBJ", tcl_freeInternalRepProc, tcl_dupInternalRepProc,
                                 tcl_updateStringProc, tcl_setFromAnyProc};
    static Tcl_ObjType* const registered = [] {
        Tcl_RegisterObjType(&record);
        return &record;
    }();
    return registered;
}

bool YTCL_OBJ::is_ytcl_obj(Tcl_Obj* value) {
    return value != nullptr && value->typePtr == type();
}

YTCL_OBJ* YTCL_OBJ::get_ytcl_obj(Tcl_Obj* value) {
    if (is_ytcl_obj(value)) {
        return object_of(value);
    }
    const bool has_text = value != nullptr && value->bytes != nullptr;
    return has_text && Tcl_ConvertToType(ytcl_get_interpreter(), value, type()) == TCL_OK ? object_of(value) : nullptr;
}

void YTCL_OBJ::add_to_map(YTCL_OBJ* obj, const std::string& name) {
    if (obj != nullptr && obj->is_obj_collection()) {
        g_names.add_to_map(obj, name);
    }
}

void YTCL_OBJ::remove_from_map(YTCL_OBJ* obj) {
    if (obj != nullptr && obj->is_obj_collection()) {
        g_names.remove_from_map(obj);
    }
}

void YTCL_OBJ::delete_obj(YTCL_OBJ* obj) {
    remove_from_map(obj);
    delete obj;
}

void YTCL_OBJ::tcl_string_representation(std::string& text) {
    text = "(internal object)";
}

void YTCL_OBJ::change_tcl_objs_string(const char* text) {
    for (Tcl_Obj* value : m_tcl_objs) {
        tcl_updateStringProc(value, text);
    }
}

void YTCL_OBJ::tcl_updateStringProc(Tcl_Obj* tcl_obj, const char* text) {
    YTCL_CHECK(tcl_obj != 0);
    ytcl_set_string_form(tcl_obj, text);
}

void YTCL_OBJ::tcl_updateStringProc(Tcl_Obj* value) {
    YTCL_OBJ* ytcl_obj = get_ytcl_obj(value);
    YTCL_CHECK(ytcl_obj != 0);
    std::string text;
    ytcl_obj->tcl_string_representation(text);
    ytcl_set_string_form(value, text.c_str());
    add_to_map(ytcl_obj, text);
}

int YTCL_OBJ::tcl_setFromAnyProc(Tcl_Interp* /*interp*/, Tcl_Obj* value) {
    if (is_ytcl_obj(value)) {
        return TCL_OK;
    }
    YTCL_OBJ* obj = g_names.get_obj_by_name(Tcl_GetString(value));
    if (obj == nullptr) {
        return TCL_ERROR;
    }

    // The old form may be a list that holds the object's only value, so the object is claimed before that is freed.
    obj->m_tcl_objs.push_back(value);
    if (value->typePtr != nullptr && value->typePtr->freeIntRepProc != nullptr) {
        value->typePtr->freeIntRepProc(value);
    }
    value->typePtr = type();
    value->internalRep.twoPtrValue.ptr1 = obj;

    // The name comes back when the value's text is next asked for.
    remove_from_map(obj);
    Tcl_InvalidateStringRep(value);
    return TCL_OK;
}

void YTCL_OBJ::tcl_dupInternalRepProc(Tcl_Obj* source, Tcl_Obj* copy) {
    object_of(source)->attach(copy);
}

void YTCL_OBJ::tcl_freeInternalRepProc(Tcl_Obj* value) {
    YTCL_OBJ* ytcl_obj = object_of(value);
    if (value->refCount > 0 && ytcl_obj->m_tcl_objs.size() == 1) {
        ytcl_obj->handle_abnormal_free();
    }
    const auto i = std::ranges::find(ytcl_obj->m_tcl_objs, value);
    YTCL_CHECK(i != ytcl_obj->m_tcl_objs.end());
    ytcl_obj->m_tcl_objs.erase(i);
    clear_internal_form(value);
    if (!ytcl_obj->is_valid()) {
        delete_obj(ytcl_obj);
    }
}
