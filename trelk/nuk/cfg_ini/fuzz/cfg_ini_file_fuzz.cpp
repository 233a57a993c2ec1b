// The INI file "brenvox.ini", through which every library asks for its switches.
#include <cstdint>
#include <string>

#include "testing/fuzzing/fuzzing.h"
#include "trelk/nuk/cfg_ini/cfg_ini_reader.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_process_init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = fuzz_write_file("brenvox.ini", {data, size});
    cfg_read_ini_file(path);
    // Names that the seeds use, and the first name of the file as it stands.
    const std::string text(fuzz_text(data, size));
    const std::string first = text.substr(0, text.find_first_of("=\n"));
    for (const std::string& name : {std::string("debug_msg"), std::string("title"), std::string("level"), first}) {
        (void)cfg_get_value(name);
        (void)cfg_is_on(name, false);
        (void)cfg_get_int_value(name, 0);
        (void)cfg_get_uint_value(name, 0);
        (void)cfg_get_double_value(name, 0.0);
    }
    cfg_process_ini_string(text.substr(0, 256), true);
    cfg_close_ini_file();
    return 0;
}
