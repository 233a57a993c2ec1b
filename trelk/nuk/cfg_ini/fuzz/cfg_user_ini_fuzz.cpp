// The user's preferences, "brenvox2.ini" in the home directory: read every key, change one, write the file and read
// it again. What was read must survive the round trip.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "testing/fuzzing/fuzzing.h"
#include "trelk/nuk/cfg_ini/cfg_user_ini_reader.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_process_init();
    unsetenv("BRENVOX2_INI");
    return 0;
}

namespace {

std::vector<std::string> all_values() {
    std::vector<std::string> values;
    for (int key = 0; key < CFG_USER_INI_END; ++key) {
        values.push_back(cfg_get_user_ini_value(static_cast<CFG_USER_INI_ENUMS>(key)));
    }
    return values;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_write_file("brenvox2.ini", {data, size});
    const std::vector<std::string> before = all_values();
    (void)cfg_get_user_ini_int_value(static_cast<CFG_USER_INI_ENUMS>(0));
    (void)cfg_user_ini_is_on(static_cast<CFG_USER_INI_ENUMS>(1), true);
    (void)cfg_does_ini_variable_have_value(static_cast<CFG_USER_INI_ENUMS>(2), false);
    const bool written = cfg_write_and_close_user_ini_file();
    fuzz_require(!written || all_values() == before, "the rewritten file says what the read one said");
    cfg_set_user_ini_value(static_cast<CFG_USER_INI_ENUMS>(0), "fuzz");
    cfg_write_and_close_user_ini_file();
    return 0;
}
