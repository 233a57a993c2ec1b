// Message trees in their Tcl form, as children and message files hand them over. A tree that was read must come
// back unchanged when its own form is read again.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "testing/fuzzing/fuzzing.h"
#include "trelk/nuk/msg/forms/msg_tcl_form.h"
#include "trelk/nuk/msg/fuzz/msg_fuzz_samples.h"
#include "trelk/nuk/ytcl/interpreter/ytcl_interpreter.h"

namespace {

void write_seeds(const std::string& folder) {
    const auto tree = msg_fuzz_sample_tree();
    fuzz_write_seed(folder, "tree", msg_fuzz_fields(msg_fuzz_tcl_form(*tree)));
    fuzz_write_seed(folder, "leaf",
                    msg_fuzz_fields(msg_fuzz_tcl_form(*tree->sub_messages().front()->sub_messages().front())));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzz_process_init(argc, argv, write_seeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string fields(fuzz_text(data, size));
    Tcl_Interp* interp = ytcl_get_interpreter();
    const std::unique_ptr<MSG_POST> message = msg_read_tcl_form(interp, fields.c_str());
    if (message == nullptr) {
        return 0;
    }
    const std::string form = msg_fuzz_tcl_form(*message);
    std::string json;
    message->to_json_string(json);
    const std::unique_ptr<MSG_POST> copy(message->clone());
    fuzz_require_same("the form of a copy and the original's", msg_fuzz_tcl_form(*copy), form);
    const std::unique_ptr<MSG_POST> again = msg_read_tcl_form(interp, msg_fuzz_fields(form).c_str());
    fuzz_require_same("the form read again and the first",
                      again != nullptr ? msg_fuzz_tcl_form(*again) : "(unreadable)", form);
    return 0;
}
