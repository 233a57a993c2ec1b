// Message trees in their Tcl form, as children and message files hand them over. A tree that was read must come
// back unchanged when its own form is read again, and when it has been written to a text message file and read from
// there. No text may run as a command.
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <string>

#include "testing/fuzzing/fuzzing.h"
#include "trelk/nuk/msg/forms/msg_tcl_form.h"
#include "trelk/nuk/msg/fuzz/msg_fuzz_samples.h"
#include "trelk/nuk/msg/fuzz/msg_fuzz_traps.h"
#include "trelk/nuk/msg/location/msg_ppl_loc_schema.h"
#include "trelk/nuk/msg/location/msg_rui_loc_schema.h"
#include "trelk/nuk/msg/location/msg_tui_loc_schema.h"
#include "trelk/nuk/msg/report/msg_report_file.h"
#include "trelk/nuk/ytcl/interpreter/ytcl_interpreter.h"

namespace {

void write_seeds(const std::string& folder) {
    const auto tree = msg_fuzz_sample_tree();
    fuzz_write_seed(folder, "tree", msg_fuzz_fields(msg_fuzz_tcl_form(*tree)));
    fuzz_write_seed(folder, "leaf",
                    msg_fuzz_fields(msg_fuzz_tcl_form(*tree->sub_messages().front()->sub_messages().front())));

    // Texts that look like commands, with line feeds, in the names of the node-list kinds.
    const std::string text = "a\nb [exec touch x] $y {\r\n";
    MSG_W hostile;
    hostile.set_msg_text(text.c_str());
    auto* mapped = new MSG_TUI_LOCATION_SCHEMA("top.v");
    mapped->push_back_node_info({text, "1 ns", "", {text, "y"}});
    hostile.add_location(new MSG_LOCATION(text, mapped, text));
    auto* routed = new MSG_RUI_LOCATION_SCHEMA("top.v");
    routed->push_back_node_name(text);
    hostile.add_location(new MSG_LOCATION("top.v", routed, "a\nb"));
    auto* placed = new MSG_PPL_LOCATION_SCHEMA("top.v");
    placed->push_back_node_name("[file mkdir d]\n");
    hostile.add_location(new MSG_LOCATION("top.v", placed, ""));
    fuzz_write_seed(folder, "hostile", msg_fuzz_fields(msg_fuzz_tcl_form(hostile)));
}

// The tree after a text message file.
std::unique_ptr<MSG_POST> through_a_file(MSG_POST& message) {
    MSG_REPORT_FILE file(fuzz_scratch_directory() + "/road.log");
    fuzz_require(file.reset_message_file() && file.write_message(&message), "a message file can be written");
    file.close_stream_if_open();
    if (!file.read_messages() || std::distance(file.begin_messages(), file.end_messages()) != 1) {
        return nullptr;
    }
    return std::unique_ptr<MSG_POST>((*file.begin_messages())->clone());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzz_process_init(argc, argv, write_seeds);
    msg_fuzz_trap_commands(ytcl_get_interpreter());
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
    const std::unique_ptr<MSG_POST> from_file = through_a_file(*message);
    fuzz_require(again != nullptr && from_file != nullptr, "the form reads back, and so does a message file", form);
    if (msg_fuzz_form_is_settled(*message)) {
        fuzz_require_same("the form read again and the first", msg_fuzz_tcl_form(*again), form);
        fuzz_require_same("the form read back from a message file and the first", msg_fuzz_tcl_form(*from_file), form);
    }
    return 0;
}
