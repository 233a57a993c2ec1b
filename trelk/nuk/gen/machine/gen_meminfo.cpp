#include "trelk/nuk/gen/machine/gen_meminfo.h"

#include <cstdint>
#include <string>

#include "trelk/nuk/fio/fio_file_system.h"
#include "trelk/nuk/gen/internal/gen_debug.h"
#include "trelk/nuk/gen/paths/gen_installation.h"
#include "trelk/nuk/gen/time/gen_time_text.h"
#include "trelk/nuk/mem/mem_info.h"
#include "trelk/nuk/mem/mem_manager.h"
#include "trelk/nuk/mem/mem_settings.h"
#include "trelk/nuk/thr/thr_drl.h"

namespace {

// The message library reads "l" as 32 bits, so 64-bit figures travel as long long.
using BYTE_COUNT = unsigned long long;

void report_libraries(const char* name, const char* stage, bool list_details) {
    FIO_FIND_DATA file;
    const FIO_FIND_HANDLE search = FIO_FILE_SYSTEM::findfirst((gen_get_module_path() + "*.so").c_str(), &file);
    if (search == FIO_INVALID_FIND_HANDLE) {
        gen_debug("No *.dll files found!");
        return;
    }
    BYTE_COUNT loaded = 0;
    BYTE_COUNT not_loaded = 0;
    do {
        const bool is_loaded = thr_drl_is_loaded(file.name) != 0;
        (is_loaded ? loaded : not_loaded) += file.size;
        if (is_loaded && list_details) {
            gen_debug("LOADED: %-12s  %9llu", file.name, BYTE_COUNT{file.size});
        }
    } while (FIO_FILE_SYSTEM::findnext(search, &file) == 0);
    FIO_FILE_SYSTEM::findclose(search);
    gen_debug("%-10.10s %s DLL usage(bytes): Loaded %llu Not Loaded %llu", name, stage, loaded, not_loaded);
}

void report_memory(const char* name, const char* stage) {
    const BYTE_COUNT tracked = MEM_MANAGER::current_total_memory();
    const BYTE_COUNT working_set = mem_info_get_process_current_working_set_size();
    const BYTE_COUNT peak = mem_info_get_process_peak_working_set_size();
    gen_debug("%-10.10s %s at %s memory usage(bytes): transient %llu WS %llu WS Peak %llu", name, stage,
              gen_get_current_date_and_time().c_str(), tracked, working_set, peak);
}

}  // namespace

void gen_meminfo_report_dll_usage(const char* name, const char* stage) {
    const char* const stage_text = stage != nullptr ? stage : "start";
    if (mem_cfg_is_on("profile_dll_usage", false)) {
        report_libraries(name, stage_text, mem_cfg_is_on("list_dll_details", false));
    }
    if (mem_cfg_is_on("report_modules_flow", false)) {
        report_memory(name, stage_text);
    }
}
