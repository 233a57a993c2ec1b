// Files of object sets, the JSON that both set managers restore from, saved again afterwards.
#include <cstdint>
#include <string>

#include "testing/fuzzing/fuzzing.h"
#include "tov/dcl/set/dcl_object_set_manager.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_process_init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = fuzz_write_file("sets.json", {data, size});
    for (const char* manager : {"highlight", "color"}) {
        (void)DCL_OBJECT_SET_MANAGER::restore_sets(manager, path);
        std::string text;
        try {
            (void)DCL_OBJECT_SET_MANAGER::save_sets_to_string(manager, text);
        } catch (const std::exception&) {
            // the documented answer to a name that is not UTF-8
        }
        (void)DCL_OBJECT_SET_MANAGER::restore_sets_from_string(manager, "null", true);  // for the next input
    }
    return 0;
}
