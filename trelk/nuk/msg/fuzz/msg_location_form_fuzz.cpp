// The Tcl forms of location schemas, every kind. A schema that was read must equal its copy, by its kind's own
// comparison, and once its form has been read again, that form must read back as the same schema, and as the same
// form where its delays have settled. (The first reading may change a text, whose tabs come back as blanks; and a
// delay loses a blank each time, which the comparison ignores.) No text may run as a command.
#include <tcl.h>

#include <cstdint>
#include <memory>
#include <string>

#include "testing/fuzzing/fuzzing.h"
#include "trelk/nuk/msg/fuzz/msg_fuzz_samples.h"
#include "trelk/nuk/msg/fuzz/msg_fuzz_traps.h"
#include "trelk/nuk/msg/location/msg_ase_loc_schema.h"
#include "trelk/nuk/msg/location/msg_oaw_loc_schema.h"
#include "trelk/nuk/msg/location/msg_ppl_loc_schema.h"
#include "trelk/nuk/msg/location/msg_rpw_loc_schema.h"
#include "trelk/nuk/msg/location/msg_rui_loc_schema.h"
#include "trelk/nuk/msg/location/msg_tui_loc_schema.h"
#include "trelk/nuk/ytcl/interpreter/ytcl_interpreter.h"
#include "trelk/nuk/ytcl/text/ytcl_text.h"

namespace {

using SCHEMA = std::unique_ptr<MSG_LOCATION_SCHEMA>;

// The form's elements are the words of a command, as the reader of a message tree passes them.
SCHEMA read(Tcl_Interp* interp, const std::string& form) {
    int count = 0;
    const char** words = nullptr;
    if (Tcl_SplitList(interp, ("schema " + form).c_str(), &count, &words) != TCL_OK) {
        return nullptr;
    }
    const int code = MSG_LOCATION_SCHEMA::from_tcl_string(nullptr, interp, count, words);
    Tcl_Free(reinterpret_cast<char*>(words));
    int64_t address = 0;
    if (code != TCL_OK || ytcl_get_ptr(nullptr, Tcl_GetStringResult(interp), &address) != TCL_OK) {
        return nullptr;
    }
    return SCHEMA(reinterpret_cast<MSG_LOCATION_SCHEMA*>(address));
}

void write_seeds(const std::string& folder) {
    MSG_WED_LOCATION_SCHEMA waveform("w.wfm", "clk", 10000, 1234567, "c.wfm");
    MSG_GED_LOCATION_SCHEMA schematic("top.sch");
    schematic.add({1, 2, 3, -4, "inst", "keyword"});
    MSG_ASE_LOCATION_SCHEMA assignment("top.assignments");
    assignment.add_iname("top|a", 0xFFFFFFFE);
    MSG_TUI_LOCATION_SCHEMA mapped("top.v");
    mapped.push_back_node_info({"a", "b", "", {"c", "d"}});
    mapped.set_view_mode("mode");
    MSG_RUI_LOCATION_SCHEMA routed("top.v");
    routed.push_back_node_name("first node");
    MSG_PPL_LOCATION_SCHEMA placed("top.v");
    placed.push_back_node_name("n{1}");
    const MSG_LOCATION_SCHEMA* schemas[] = {
        &waveform, &schematic, &assignment, &mapped, &routed, &placed,
    };
    int number = 0;
    for (const MSG_LOCATION_SCHEMA* schema : schemas) {
        fuzz_write_seed(folder, "kind" + std::to_string(number++), msg_fuzz_fields(msg_fuzz_tcl_form(*schema)));
    }
    MSG_TEXT_LOCATION_SCHEMA text("top.v", 12, 3);
    fuzz_write_seed(folder, "text", msg_fuzz_fields(msg_fuzz_tcl_form(text)));
    MSG_RPW_LOCATION_SCHEMA report("r.rpt", &waveform, MSG_RPW_LOCATION_SCHEMA::REPORT_SIMULATOR, "point", "user",
                                   "variation", "db");
    fuzz_write_seed(folder, "report", msg_fuzz_fields(msg_fuzz_tcl_form(report)));
    MSG_OAW_LOCATION_SCHEMA advice("top.v");
    fuzz_write_seed(folder, "advice", msg_fuzz_fields(msg_fuzz_tcl_form(advice)));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzz_process_init(argc, argv, write_seeds);
    msg_fuzz_trap_commands(ytcl_get_interpreter());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Tcl_Interp* interp = ytcl_get_interpreter();
    const SCHEMA schema = read(interp, std::string(fuzz_text(data, size)));
    if (schema == nullptr) {
        return 0;
    }
    const std::string form = msg_fuzz_tcl_form(*schema);
    const SCHEMA clone(schema->clone_location_schema());
    const SCHEMA again = read(interp, msg_fuzz_fields(form));
    const SCHEMA third = again != nullptr ? read(interp, msg_fuzz_fields(msg_fuzz_tcl_form(*again))) : nullptr;
    fuzz_require(*clone == *schema, "a copy equals the first", form);
    fuzz_require(third != nullptr && *third == *again, "read a third time, the schema is the same", form);
    if (msg_fuzz_schema_is_settled(*again)) {
        fuzz_require_same("the form read a third time and the second", msg_fuzz_tcl_form(*third),
                          msg_fuzz_tcl_form(*again));
    }
    return 0;
}
