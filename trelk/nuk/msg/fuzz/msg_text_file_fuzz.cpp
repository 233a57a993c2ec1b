// Text message files: the Tcl form of one tree on each line.
#include <cstdint>
#include <string>

#include "testing/fuzzing/fuzzing.h"
#include "trelk/nuk/cfg_ini/cfg_ini_reader.h"
#include "trelk/nuk/msg/fuzz/msg_fuzz_traps.h"
#include "trelk/nuk/msg/message/msg_post.h"
#include "trelk/nuk/msg/report/msg_report_file.h"
#include "trelk/nuk/ytcl/interpreter/ytcl_interpreter.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_process_init();
    msg_fuzz_trap_commands(ytcl_get_interpreter());
    cfg_set_off("msg_sqlite");  // a ".zmsg" name would otherwise mean the database beside it
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    MSG_REPORT_FILE file(fuzz_write_file("top.map.zmsg", {data, size}));
    if (file.read_messages()) {
        std::string form;
        for (auto message = file.begin_messages(); message != file.end_messages(); ++message) {
            (*message)->to_tcl_string(form);
        }
    }
    return 0;
}
