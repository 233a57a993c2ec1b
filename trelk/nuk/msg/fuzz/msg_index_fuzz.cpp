// Message index files, the XML that names the type of each message id. The installation's own index must follow its
// schema, and one that does not is an internal error; such an error is therefore thrown and caught here, and only a
// crash or a sanitizer's report counts.
#include <cstdint>
#include <string>

#include "testing/fuzzing/fuzzing.h"
#include "trelk/nuk/cfg_ini/cfg_ini_reader.h"
#include "trelk/nuk/err/err_exception.h"
#include "trelk/nuk/msg/rules/msg_index.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_process_init();
    err_set_throw_exceptions(true);
    cfg_set_on("msg_suppress_ie_stack_trace");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = fuzz_write_file("msg_index.xml", {data, size});
    MSG_INDEX index;
    try {
        index.build_index_from_file(path.c_str());
    } catch (char*) {
        return 0;
    }
    (void)index.get_record_count();
    (void)index.can_be_disabled_by_instance(114001);
    return 0;
}
