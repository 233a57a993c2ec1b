// The Tcl forms of generic location objects, nineteen kinds that nest. An object that was read must give the same
// form when its own form is read again.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "testing/fuzzing/fuzzing.h"
#include "trelk/nuk/msg/fuzz/msg_fuzz_samples.h"
#include "trelk/nuk/msg/fuzz/msg_fuzz_traps.h"
#include "trelk/nuk/msg/location/generic/msg_gen_loc_obj.h"
#include "trelk/nuk/ytcl/interpreter/ytcl_interpreter.h"

namespace {

using OBJECT = std::unique_ptr<MSG_GEN_LOC_OBJ>;

OBJECT read(const std::string& form) {
    MSG_GEN_LOC_OBJ* object = nullptr;
    MSG_GEN_LOC_OBJ::create_from_tcl_string(ytcl_get_interpreter(), form.c_str(), &object);
    return OBJECT(object);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_process_init();
    msg_fuzz_trap_commands(ytcl_get_interpreter());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const OBJECT object = read(std::string(fuzz_text(data, size)));
    if (object == nullptr) {
        return 0;
    }
    const std::string form = msg_fuzz_tcl_form(*object);
    const OBJECT clone(object->clone());
    fuzz_require_same("the form of a copy and the original's", msg_fuzz_tcl_form(*clone), form);
    const OBJECT again = read(form);
    fuzz_require_same("the form read again and the first",
                      again != nullptr ? msg_fuzz_tcl_form(*again) : "(unreadable)", form);
    return 0;
}
