#include <algorithm>
#include <cstdlib>
#include <string>
#include <string_view>

#include "trelk/nuk/err/err_unwinder.h"
#include "trelk/nuk/mem/internal/mem_check.h"
#include "trelk/nuk/mem/internal/mem_debug.h"
#include "trelk/nuk/mem/internal/mem_numeric_settings.h"
#include "trelk/nuk/mem/internal/mem_system.h"
#include "trelk/nuk/mem/mem_environment.h"
#include "trelk/nuk/mem/mem_settings.h"
#include "trelk/nuk/mem/tracking/internal/mem_symbolizer.h"
#include "trelk/nuk/mem/tracking/internal/mem_tracker.h"

namespace {

constexpr std::uint64_t DEFAULT_SAMPLING_PERIOD = 131'072;
constexpr std::uint64_t DEFAULT_PEAK_STEP = 128 << 20;

// The unwinder, the recording function, the hook, and two frames of the allocator.
constexpr int DEFAULT_IGNORE_DEPTH = 5;

constexpr char RVN_MODE_VARIABLE[] = "MEM_LEAK_TRACKING_IN_RVN_MODE";

constexpr std::uint32_t BITS_WITH_REPORTS = MEM_PROCESS_TOTAL_BITS | MEM_TRACKING_AUXILIARY_TIMELINE;

struct SWITCH {
    const char* variable;  // either name may be null
    const char* setting;
    MEM_TRACKING_GRANULARITY bits;
};

constexpr SWITCH SWITCHES[] = {
    {"BRENVOX_MEM_PROFILE_ALL", "mem_profile_all", MEM_PROFILE_ALL_BITS},
    {"BRENVOX_MEM_PROFILE_PER_BIN", "mem_profile_per_bin", MEM_TRACKING_ALLOC_DEALLOC},
    {nullptr, "mem_track_user_memory", MEM_TRACKING_ALLOC_DEALLOC},
    {"BRENVOX_MEM_PROFILE_BIN_TAG_PLOT", "mem_profile_per_bin_detailed", MEM_TRACKING_BIN_TAGS},
    {"BRENVOX_MEM_PROFILE_PER_LIBRARY", "mem_profile_per_library", MEM_TRACKING_PER_LIBRARY},
    {"BRENVOX_MEM_PROFILE_PER_FILELINE", "mem_profile_per_fileline", MEM_TRACKING_PER_FILELINE},
    {"BRENVOX_MEM_CHECK_LEAKS", "mem_check_leaks", MEM_TRACKING_CHECK_LEAKS},
    {"BRENVOX_MEM_CHECK_LEAKS_FAST", "mem_check_leaks_fast", MEM_TRACKING_CHECK_LEAKS_FAST},
    {RVN_MODE_VARIABLE, nullptr, MEM_TRACKING_CHECK_LEAKS_FAST},
    {"BRENVOX_MEM_PROFILE_AUXILIARY_TIMELINE", "mem_profile_auxiliary_timeline", MEM_TRACKING_AUXILIARY_TIMELINE},
};

bool variable_is_on(const char* name) {
    const std::string_view value = mem_environment_text(name);
    return !value.empty() && value != "0";
}

bool this_executable_is_tracked() {
    const std::string wanted = mem_cfg_get_value("mem_only_profile_single_executable");
    if (wanted.empty()) {
        return true;
    }
    const std::string stem = mem_executable_stem();
    MEM_CHECK_TEXT(!stem.empty(), "GetModuleFileName(NULL, szRawPath, MAX_PATH)");
    return stem == wanted;
}

std::uint64_t read_divisor(const char* setting, const char* variable, std::uint64_t default_value) {
    const std::uint64_t value =
        mem_unsigned_setting(setting).value_or(std::strtoull(mem_environment_text(variable), nullptr, 10));
    return value != 0 ? value : default_value;
}

ERR_UNWINDER* default_unwinder() {
    ERR_UNWINDER* mem_tbb_unwinder = ERR_UNWINDER::get_default_unwinder();
    MEM_CHECK(mem_tbb_unwinder);
    return mem_tbb_unwinder;
}

int read_ignore_depth() {
    constexpr int DEEPER_THAN_ANY_STACK = 1 << 24;
    const auto depth = mem_int_setting("mem_profile_stack_trace_ignore_depth");
    if (depth) {
        mem_msg_debug("Changing MEM_STACK_TRACE_IGNORE_DEPTH from default %d to %d", DEFAULT_IGNORE_DEPTH, *depth);
    }
    return std::clamp(depth.value_or(DEFAULT_IGNORE_DEPTH), 0, DEEPER_THAN_ANY_STACK);
}

MEM_SYMBOLIZER* choose_symbolizer() {
    const std::string name = mem_cfg_get_value("mem_symbolizer");
    if (MEM_SYMBOLIZER* chosen = mem_find_symbolizer(name.empty() ? "default" : name)) {
        return chosen;
    }
    MEM_SYMBOLIZER* mem_tbb_symbolizer = mem_find_symbolizer("default");
    MEM_CHECK(mem_tbb_symbolizer);
    mem_msg_debug("Couldn't find symbolizer \"%s\".  Using default symbolizer \"%s\"\n", name.c_str(),
                  mem_tbb_symbolizer->name());
    return mem_tbb_symbolizer;
}

}  // namespace

MEM_TRACKING_SETTINGS::MEM_TRACKING_SETTINGS(bool tracking_is_on)
    : sampling_period(read_divisor("mem_profile_library_snapshot_period", "BRENVOX_MEM_PROFILE_LIBRARY_SNAPSHOT_PERIOD",
                                   DEFAULT_SAMPLING_PERIOD)),
      peak_step(read_divisor("mem_profile_fileline_peak_snapshot_threshold",
                             "BRENVOX_MEM_PROFILE_FILELINE_PEAK_SNAPSHOT_THRESHOLD", DEFAULT_PEAK_STEP)),
      unwinder(default_unwinder()),
      ignore_depth(read_ignore_depth()),
      symbolizer(choose_symbolizer()),
      accepts_unknown_files(mem_cfg_is_on("mem_profile_with_incomplete_fileline_info", false)) {
    if (tracking_is_on) {
        mem_msg_debug("Using symbolizer %s", symbolizer->name());
        filter.read_user_filters();
    }
}

bool mem_leak_tracking_is_in_rvn_mode() {
    return variable_is_on(RVN_MODE_VARIABLE);
}

MEM_TRACKING_GRANULARITY mem_get_tracking_granularity_from_env() {
    if (!this_executable_is_tracked()) {
        return MEM_TRACKING_NONE;
    }
    std::uint32_t mask = 0;
    for (const SWITCH& option : SWITCHES) {
        if (variable_is_on(option.variable) || mem_cfg_is_on(option.setting, false)) {
            mask |= option.bits;
        }
    }
    if ((mask & MEM_TRACKING_CHECK_LEAKS) != 0) {
        mask &= ~MEM_TRACKING_CHECK_LEAKS_FAST;
    }
    mem_wanted_reports |= mask & BITS_WITH_REPORTS;
    return static_cast<MEM_TRACKING_GRANULARITY>(mask);
}
