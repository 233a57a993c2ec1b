// A collection of numbers with a Tcl type of its own, for trying out the collection commands.

#include <numeric>
#include <utility>
#include <vector>

#include "trelk/nuk/ytcl/objects/internal/ytcl_object_state.h"
#include "trelk/nuk/ytcl/objects/ytcl_collection.h"
#include "trelk/nuk/ytcl/output/ytcl_output.h"

namespace {

using NUMBERS = std::vector<int>;

const NUMBERS& numbers_of(Tcl_Obj* value) {
    return *static_cast<NUMBERS*>(value->internalRep.otherValuePtr);
}

class YTCL_TEST_COL_ITER : public YTCL_OBJ_COLLECTION_ITER {
public:
    explicit YTCL_TEST_COL_ITER(Tcl_Obj* value) : YTCL_OBJ_COLLECTION_ITER(value), m_numbers(numbers_of(value)) {}

    int size() override { return static_cast<int>(m_numbers.size()); }
    void next() override { ++m_position; }
    bool is_done() override { return m_position >= m_numbers.size(); }
    Tcl_Obj* get_current_obj() override { return Tcl_NewIntObj(m_numbers[m_position]); }

private:
    const NUMBERS& m_numbers;
    size_t m_position = 0;
};

void free_numbers(Tcl_Obj* value) {
    delete static_cast<NUMBERS*>(std::exchange(value->internalRep.otherValuePtr, nullptr));
}

void duplicate_numbers(Tcl_Obj* source, Tcl_Obj* copy) {
    copy->internalRep.otherValuePtr = new NUMBERS(numbers_of(source));
    copy->typePtr = source->typePtr;
}

void update_string(Tcl_Obj* value) {
    ytcl_set_string_form(value, "(internal collection)");
}

int refuse_conversion(Tcl_Interp* interp, Tcl_Obj* /*value*/) {
    ytcl_error_msg_impl(interp, "Cannot set the test collection from any string");
    return TCL_ERROR;
}

Tcl_ObjType g_tcl_type = {"YTCL_TEST_COL_TCL_OBJ", free_numbers, duplicate_numbers, update_string, refuse_conversion};

YTCL_OBJ_COLLECTION_TYPE g_collection_type = {
    &g_tcl_type,
    [](Tcl_Obj* value) -> YTCL_OBJ_COLLECTION_ITER* { return new YTCL_TEST_COL_ITER(value); },
    [](Tcl_Obj*, YTCL_OBJ_COLLECTION_ITER* iter) { YTCL_OBJ_COLLECTION_ITER::delete_iter(iter); },
};

}  // namespace

Tcl_Obj* ytcl_new_test_collection(int size) {
    ytcl_register_obj_collection_type(&g_collection_type);
    auto* numbers = new NUMBERS(static_cast<size_t>(size));
    std::iota(numbers->begin(), numbers->end(), 0);

    Tcl_Obj* value = Tcl_NewObj();
    Tcl_InvalidateStringRep(value);
    value->typePtr = &g_tcl_type;
    value->internalRep.otherValuePtr = numbers;
    return value;
}
