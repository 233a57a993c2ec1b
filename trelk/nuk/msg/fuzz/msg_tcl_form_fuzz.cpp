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

std::string form_of(const MSG_POST& message) {
    std::string form;
    message.to_tcl_string(form);
    return form;
}

std::string fields_of(const std::string& form) {
    return form.size() < 2 ? form : form.substr(1, form.size() - 2);
}

void write_seeds(const std::string& folder) {
    const auto tree = msg_fuzz_sample_tree();
    fuzz_write_seed(folder, "tree", fields_of(form_of(*tree)));
    fuzz_write_seed(folder, "leaf", fields_of(form_of(*tree->sub_messages().front()->sub_messages().front())));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzz_process_init();
    fuzz_write_seeds_if_asked(*argc, *argv, write_seeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string fields(fuzz_text(data, size));
    Tcl_Interp* interp = ytcl_get_interpreter();
    const std::unique_ptr<MSG_POST> message = msg_read_tcl_form(interp, fields.c_str());
    if (message == nullptr) {
        return 0;
    }
    const std::string form = form_of(*message);
    std::string json;
    message->to_json_string(json);
    const std::unique_ptr<MSG_POST> copy(message->clone());
    fuzz_require_same("the form of a copy and the original's", form_of(*copy), form);
    const std::unique_ptr<MSG_POST> again = msg_read_tcl_form(interp, fields_of(form).c_str());
    fuzz_require_same("the form read again and the first", again != nullptr ? form_of(*again) : "(unreadable)", form);
    return 0;
}
