// Message databases, "<name>.zmsgdb" in SQLite, read back as message trees.
#include <cstdint>
#include <string>

#include "testing/fuzzing/fuzzing.h"
#include "trelk/nuk/msg/fuzz/msg_fuzz_traps.h"
#include "trelk/nuk/msg/message/msg_post.h"
#include "trelk/nuk/msg/report/msg_report_file.h"
#include "trelk/nuk/ytcl/interpreter/ytcl_interpreter.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_process_init();
    msg_fuzz_trap_commands(ytcl_get_interpreter());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_write_file("top.map.zmsgdb", {data, size});
    MSG_REPORT_FILE file(fuzz_scratch_directory() + "/top.map.zmsg");
    if (file.read_messages_from_database()) {
        std::string form;
        for (auto message = file.begin_messages(); message != file.end_messages(); ++message) {
            (*message)->to_tcl_string(form);
        }
    }
    return 0;
}
