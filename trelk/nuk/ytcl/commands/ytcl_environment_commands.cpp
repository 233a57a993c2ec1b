// Commands that read and set facts about the process, the product and the machine.

#include <fmt/format.h>

#include <utility>

#include "trelk/nuk/cfg_ini/cfg_ini_reader.h"
#include "trelk/nuk/gen/machine/gen_machine.h"
#include "trelk/nuk/gen/profiling/gen_profile_bins.h"
#include "trelk/nuk/gen/text/gen_cstring.h"
#include "trelk/nuk/gen/text/gen_legal.h"
#include "trelk/nuk/gen/time/gen_stopwatch.h"
#include "trelk/nuk/mem/tracking/mem_tracking.h"
#include "trelk/nuk/ver/ver_build.h"
#include "trelk/nuk/ytcl/commands/internal/ytcl_commands.h"
#include "trelk/nuk/ytcl/internal/ytcl_bus_naming.h"
#include "trelk/nuk/ytcl/interpreter/ytcl_global_array.h"

namespace {

constexpr char NATURAL_BUS_NAMING_KEY[] = "natural_bus_naming";

std::string text_or_empty(const char* text) {
    return text != nullptr ? text : "";
}

constexpr std::pair<YTCL_AUTO_ARGUMENT_ENUM, std::string (*)()> LEGAL_STRINGS[] = {
    {YTCL_ARG_BANNER, gen_get_legal_banner},
    {YTCL_ARG_BUILD, ver_get_build_number},
    {YTCL_ARG_EDITION, [] { return text_or_empty(ver_get_install_type_string()); }},
    {YTCL_ARG_PRODUCT, [] { return text_or_empty(ver_get_vystra_product_name()); }},
    {YTCL_ARG_PRODUCT_FILENAME, [] { return text_or_empty(ver_get_vystra_product_filename()); }},
    {YTCL_ARG_SERVICE_PACK, ver_get_service_pack_with_velk},
    {YTCL_ARG_TRADEMARK, gen_get_legal_trademark_text},
    {YTCL_ARG_VERSION, ver_get_version},
    {YTCL_ARG_WARNING, gen_get_legal_warning_text},
};

constexpr std::pair<YTCL_AUTO_ARGUMENT_ENUM, bool (*)(int*)> PROCESSOR_COUNTS[] = {
    {YTCL_ARG_NUMBER_OF_PROCESSORS, GEN_MACHINE_INFO::get_logical_cpu_count},
    {YTCL_ARG_NUM_LOGICAL_PROCESSORS, GEN_MACHINE_INFO::get_logical_cpu_count},
    {YTCL_ARG_NUM_PHYSICAL_PROCESSORS, GEN_MACHINE_INFO::get_physical_cpu_count},
    {YTCL_ARG_NUM_CORES, GEN_MACHINE_INFO::get_core_cpu_count},
};

int integer_option(const YTCL_CALL& call, YTCL_AUTO_ARGUMENT_ENUM name) {
    bool given = false;
    return call.args.get_int_arg_option(name, &given);
}

Tcl_WideInt machine_figure(const YTCL_CALL& call) {
    for (const auto& [option, get_count] : PROCESSOR_COUNTS) {
        if (int count = 0; call.has(option)) {
            return get_count(&count) ? count : 1;
        }
    }
    if (call.has(YTCL_ARG_NON_SMT_AFFINITY_MASK)) {
        uint32_t mask = 0;
        uint64_t wide_mask = 0;
        return GEN_MACHINE_INFO::get_non_smt_affinity_mask(&mask, &wide_mask) ? static_cast<uint32_t>(wide_mask) : 0;
    }
    if (call.has(YTCL_ARG_CACHE_SIZE)) {
        unsigned int size = 0;
        return GEN_MACHINE_INFO::get_cache_size(integer_option(call, YTCL_ARG_CACHE_SIZE), &size, nullptr,
                                                GEN_CACHE_DATA)
                   ? size
                   : 0;
    }
    bool supported = false;
    return GEN_MACHINE_INFO::sse_is_supported(integer_option(call, YTCL_ARG_SSE_SUPPORT), &supported) && supported;
}

}  // namespace

int ytcl_run_cfg_is_on(const YTCL_CALL& call) {
    const char* name = call.positional(YTCL_ARG_CFG_INI_NAME);
    bool has_default = false;
    const bool default_value = call.args.get_int_arg_pos_option(&has_default, YTCL_ARG_RES) != 0;
    const bool is_on = has_default ? cfg_is_on(name, default_value) : cfg_is_on(name);
    return call.answer(is_on);
}

int ytcl_run_set_process_log_suffix(const YTCL_CALL& call) {
    const char* suffix = call.positional(YTCL_ARG_SUFFIX_NAME);
    GEN_PROFILE_BINS::set_process_log_suffix(suffix);
    mem_set_tbb_exe_string((text_or_empty(mem_get_tbb_exe_string()) + "_" + suffix).c_str());
    return TCL_OK;
}

int ytcl_run_get_environment_info(const YTCL_CALL& call) {
    if (call.has(YTCL_ARG_OPERATING_SYSTEM)) {
        return call.answer(GEN_MACHINE_INFO::get_os_name().c_str());
    }
    return call.answer(machine_figure(call));
}

int ytcl_run_sw_edition_is(const YTCL_CALL& call) {
    return call.answer(call.has(YTCL_ARG_VELDAN));
}

int ytcl_run_get_brenvox_legal_string(const YTCL_CALL& call) {
    for (const auto& [option, get_text] : LEGAL_STRINGS) {
        if (call.has(option)) {
            call.answer(get_text().c_str());
        }
    }
    return TCL_OK;
}

int ytcl_run_set_brenvox_array(const YTCL_CALL& call) {
    const char* key = call.option(YTCL_ARG_KEY);
    ytcl_add_to_global_brenvox_variable(call.interp, key, call.positional(YTCL_ARG_VALUE));
    if (gen_stricmp(key, NATURAL_BUS_NAMING_KEY) == 0) {
        ytcl_set_natural_bus_naming(ytcl_get_global_brenvox_variable_value(NATURAL_BUS_NAMING_KEY) == "1");
    }
    return TCL_OK;
}

int ytcl_run_stopwatch(const YTCL_CALL& call) {
    static GEN_STOPWATCH stopwatch;
    if (call.has(YTCL_ARG_LAP_TIME)) {
        const char* unit = call.has(YTCL_ARG_NUMBER_FORMAT) ? "" : "s";
        return call.answer(fmt::format("{:.3f}{}", stopwatch.lap_sec(GEN_STOPWATCH::WALLCLOCK), unit).c_str());
    }
    stopwatch.reset();
    if (call.has(YTCL_ARG_START)) {
        stopwatch.start();
    }
    return TCL_OK;
}
