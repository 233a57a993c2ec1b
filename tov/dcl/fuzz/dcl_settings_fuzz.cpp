// Trees of settings in their JSON form, read and written again.
#include <cstdint>
#include <sstream>
#include <string>

#include "testing/fuzzing/fuzzing.h"
#include "tov/dcl/settings/dcl_node_interface.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_process_init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::istringstream in{std::string(fuzz_text(data, size))};
    const std::unique_ptr<DCL_NODE> tree = DCL_NODE_INTERFACE::read_from_json(in);
    std::ostringstream out;
    try {
        DCL_NODE_INTERFACE::write_to_json(out, *tree);
    } catch (const std::exception&) {
        // the documented answer to a text that is not UTF-8
    }
    return 0;
}
