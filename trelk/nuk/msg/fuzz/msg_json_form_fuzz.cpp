// Message trees in their JSON form. A tree that was read must come back unchanged from its own form.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "testing/fuzzing/fuzzing.h"
#include "trelk/nuk/msg/fuzz/msg_fuzz_samples.h"
#include "trelk/nuk/msg/fuzz/msg_fuzz_traps.h"
#include "trelk/nuk/ytcl/interpreter/ytcl_interpreter.h"

namespace {

std::string form_of(const MSG_POST& message) {
    std::string form;
    message.to_json_string(form);
    return form;
}

void write_seeds(const std::string& folder) {
    const auto tree = msg_fuzz_sample_tree();
    fuzz_write_seed(folder, "tree", form_of(*tree));
    fuzz_write_seed(folder, "leaf", form_of(*tree->sub_messages().front()->sub_messages().front()));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzz_process_init(argc, argv, write_seeds);
    msg_fuzz_trap_commands(ytcl_get_interpreter());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::unique_ptr<MSG_POST> message;
    try {
        message.reset(MSG_POST::from_json_string(std::string(fuzz_text(data, size))));
    } catch (const nlohmann::json::exception&) {
        return 0;  // the documented answer to malformed JSON
    }
    if (message == nullptr) {
        return 0;
    }
    const std::string form = form_of(*message);
    const std::unique_ptr<MSG_POST> again(MSG_POST::from_json_string(form));
    fuzz_require_same("the form read again and the first", again != nullptr ? form_of(*again) : "(unreadable)", form);
    return 0;
}
