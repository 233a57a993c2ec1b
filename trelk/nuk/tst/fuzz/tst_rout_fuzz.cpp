// Regression-test results, "reg.rout", read back into a record that is then flushed again.
#include <unistd.h>

#include <cstdint>
#include <string>

#include "testing/fuzzing/fuzzing.h"
#include "trelk/nuk/tst/tst_main.h"
#include "trelk/nuk/tst/tst_template.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_process_init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input = fuzz_write_file("input.rout", {data, size});
    const std::string result = fuzz_scratch_directory() + "/again.rout";
    unlink(result.c_str());
    tst_set_rout_filename(result.c_str(), true);

    TST_TEMPLATE record;
    record.read_rout_file(input.c_str());
    std::string value;
    (void)record.get_tst_value("Timing", "fmax", value);
    record.flush_tst_file();
    return 0;
}
