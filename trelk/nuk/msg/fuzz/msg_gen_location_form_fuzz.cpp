// The Tcl forms of generic location objects, nineteen kinds that nest. An object that was read must give the same
// form when its own form is read again.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "testing/fuzzing/fuzzing.h"
#include "trelk/nuk/msg/location/generic/msg_gen_loc_obj.h"
#include "trelk/nuk/ytcl/interpreter/ytcl_interpreter.h"

namespace {

using OBJECT = std::unique_ptr<MSG_GEN_LOC_OBJ>;

OBJECT read(const std::string& form) {
    MSG_GEN_LOC_OBJ* object = nullptr;
    MSG_GEN_LOC_OBJ::create_from_tcl_string(ytcl_get_interpreter(), form.c_str(), &object);
    return OBJECT(object);
}

std::string form_of(MSG_GEN_LOC_OBJ& object) {
    std::string form;
    object.to_tcl_string(form);
    return form;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_process_init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const OBJECT object = read(std::string(fuzz_text(data, size)));
    if (object == nullptr) {
        return 0;
    }
    const std::string form = form_of(*object);
    const OBJECT clone(object->clone());
    fuzz_require_same("the form of a copy and the original's", form_of(*clone), form);
    const OBJECT again = read(form);
    fuzz_require_same("the form read again and the first", again != nullptr ? form_of(*again) : "(unreadable)", form);
    return 0;
}
