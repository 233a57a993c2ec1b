#include "trelk/nuk/gen/profiling/internal/gen_pb_ratios.h"

#include <algorithm>
#include <boost/algorithm/string/split.hpp>
#include <span>
#include <utility>

#include "trelk/nuk/gen/profiling/gen_profile_bins.h"
#include "trelk/nuk/gen/profiling/internal/gen_pb_impl.h"
#include "trelk/nuk/gen/profiling/internal/gen_pb_messages.h"

namespace {

struct GEN_PB_CPU_WC_RATIO {
    std::string pattern;
    std::vector<std::string> components;
    double ratio;
};

constexpr std::pair<const char*, double> BUILT_IN_RATIOS[] = {
    {"Layout/*/Cluster Annealing/Perform Temperature", 2.85},
    {"Layout/*/Cluster Annealing/Serial Perform Temperature", 2.85},
    {"*/TIS Annotate Delay Tree", 3.14},
    {"Layout/*/TDC Timing Analysis", 1.12},
    {"Layout/*/Placer/*/Placement Congestion Analysis", 2.49},
    {"Layout/*/Delay Cache/*/perform_lookahead_explorations", 2.77},
    {"Layout/*/CBE-level placement optimization/*/Perform Moves", 1.59},
    {"Layout/*/BLE-level placement optimization/*/Perform Moves", 2.94},
    {"Layout/*/Router Main Loop Before First Convergence/Core Routing", 1.39},
    {"Layout/*/Router Main Loop After First Convergence/Core Routing", 1.07},
    {"Layout/*/target_density_calibration", 1000000},
    {"*/FLOW_DIRECTOR->work", 2},
};

// Makes the estimate 0.
constexpr double AMBIGUOUS_FACTOR = -1.0;

std::vector<GEN_PB_CPU_WC_RATIO> s_cpu_wc_ratios;

// Recurses once for each "*" of the pattern, never by the depth of the path.
bool match_bin_pattern(std::span<const std::string> pattern, std::span<const std::string_view> path) {
    for (; !pattern.empty() && pattern.front() != "*"; pattern = pattern.subspan(1), path = path.subspan(1)) {
        if (path.empty() || path.front() != pattern.front()) {
            return false;
        }
    }
    if (pattern.empty()) {
        return path.empty();
    }
    while (!pattern.empty() && pattern.front() == "*") {
        pattern = pattern.subspan(1);
    }
    for (size_t skipped = 0; skipped <= path.size(); ++skipped) {
        if (match_bin_pattern(pattern, path.subspan(skipped))) {
            return true;
        }
    }
    return false;
}

}  // namespace

std::vector<std::string> GEN_PB_IMPL::get_pattern_list(const std::string& pattern) {
    std::vector<std::string> components;
    boost::split(components, pattern, [](char c) { return c == '/'; });
    return components;
}

void GEN_PROFILE_BINS::set_cpu_to_wc_estimated_ratio(const char* pattern, double ratio) {
    s_cpu_wc_ratios.push_back({pattern, GEN_PB_IMPL::get_pattern_list(pattern), ratio});
}

namespace GEN_PB {

void register_built_in_ratios() {
    static bool registered = false;
    if (std::exchange(registered, true)) {
        return;
    }
    for (const auto& [pattern, ratio] : BUILT_IN_RATIOS) {
        GEN_PROFILE_BINS::set_cpu_to_wc_estimated_ratio(pattern, ratio);
    }
}

void lookup_cpu_wc_ratio(GEN_PB_IMPL& bin) {
    const std::vector<std::string_view> path = bin.get_path_components();
    std::vector<const GEN_PB_CPU_WC_RATIO*> matches;
    for (const GEN_PB_CPU_WC_RATIO& entry : s_cpu_wc_ratios) {
        if (match_bin_pattern(entry.components, path)) {
            matches.push_back(&entry);
        }
    }
    if (matches.size() == 1) {
        bin.m_cpu_to_wc_factor = 1 / matches.front()->ratio - 1;
    } else if (matches.size() > 1) {
        bin.m_cpu_to_wc_factor = AMBIGUOUS_FACTOR;
        debug("WARNING: multiple CPU:WC ratios found for bin %s. Disabling CPU:WC.\n", bin.path());
        debug("  WARNING: first ratio: %.1f (%s)", matches.front()->ratio, matches.front()->pattern);
        for (const GEN_PB_CPU_WC_RATIO* entry : std::span(matches).subspan(1)) {
            debug("  WARNING: additional ratio: %.1f (%s)", entry->ratio, entry->pattern);
        }
    }
}

}  // namespace GEN_PB
