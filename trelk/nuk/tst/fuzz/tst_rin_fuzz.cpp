// Regression-test templates, "reg.rin" in the working directory: read one, record values and messages against it,
// flush them to a result file and read that back.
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
    fuzz_write_file("reg.rin", {data, size});
    const std::string result = fuzz_scratch_directory() + "/reg.rout";
    unlink(result.c_str());
    tst_set_rout_filename(result.c_str(), true);

    TST_TEMPLATE record;
    record.read_template_file();
    std::string value;
    (void)record.get_tst_value("Timing", "fmax", value);
    record.set_tst_value("Timing", "fmax", "212 MHz");
    record.post_message("WMSG_SLOW_CLOCK", "the clock is slow");
    record.flush_tst_file();

    TST_TEMPLATE results;
    results.read_rout_file(result.c_str());
    (void)results.get_tst_value("Timing", "fmax", value);
    return 0;
}
