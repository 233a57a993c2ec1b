// Conditions on signals and time, as a user types them for a breakpoint.
#include <cstdint>
#include <string>

#include "testing/fuzzing/fuzzing.h"
#include "trelk/nuk/gen/notation/gen_bp_parser.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_process_init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(fuzz_text(data, size));
    GEN_BP_PARSER parser;
    if (parser.parse_string(&text)) {
        std::string errors;
        parser.get_last_error(&errors);
    }
    return 0;
}
