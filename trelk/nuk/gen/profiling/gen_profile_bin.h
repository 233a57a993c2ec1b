#pragma once

#include <string>
#include <vector>

#include "trelk/nuk/gen/gen_export.h"

// What GEN_PROFILE_BIN::get_metric can be asked for. Times are in seconds, memory figures in MiB.
enum GEN_PB_METRIC : unsigned {
    GEN_PB_METRIC_WC = 1,
    GEN_PB_METRIC_CPU = 2,
    GEN_PB_METRIC_START_MEM = 4,
    GEN_PB_METRIC_END_MEM = 8,
    GEN_PB_METRIC_PEAK_MEM = 16,
    GEN_PB_METRIC_CPU_FAILURES = 0x10000,  // intervals in which the clock went backwards
    GEN_PB_METRIC_WC_FAILURES = 0x20000,
    GEN_PB_METRIC_WC_EST = 0x40000,  // CPU time, corrected by the registered CPU:WC ratios
};

// One node of the profile tree: a named interval with its accumulated time and memory figures.
// Bins belong to GEN_PROFILE_BINS and stay valid until it is finalised.
// Only the profiling thread gets answers: elsewhere metrics are -1, names are empty and nothing changes.
class GEN_EXPORT GEN_PROFILE_BIN {
public:
    GEN_PROFILE_BIN() = default;
    GEN_PROFILE_BIN(const GEN_PROFILE_BIN&) = default;
    GEN_PROFILE_BIN& operator=(const GEN_PROFILE_BIN&) = default;

    // Closes this bin, which must be the deepest open one.
    virtual void close() const = 0;

    // A GEN_PB_METRIC of the last (or running) interval or, with `total`, of all intervals.
    // The memory figures and the estimate always cover all intervals, and need a closed bin.
    virtual double get_metric(unsigned metric, bool total) const = 0;

    // The path from the ancestor `relative_to` (null: the root) down to this bin, both included.
    // Nameless bins are left out. Without a separator the names are joined with "/".
    virtual void get_name(std::string& out, const GEN_PROFILE_BIN* relative_to = nullptr) const = 0;
    virtual void get_name(std::string& out, const char* separator, const GEN_PROFILE_BIN* relative_to) const = 0;

    // Appends the names along the same path, empty ones too.
    virtual void get_name_list(std::vector<std::string>& out, const GEN_PROFILE_BIN* relative_to = nullptr) const = 0;

    // Writes the report of this closed bin and its subtree to a file or, for a null name, as debug messages.
    // `collect_tagged` remembers the tagged bins of a file report for the tagged report at finalisation.
    virtual void dump(const char* file_name, bool collect_tagged = false) const = 0;

    double get_last_cpu_sec() const { return get_metric(GEN_PB_METRIC_CPU, false); }
    double get_last_wc_sec() const { return get_metric(GEN_PB_METRIC_WC, false); }

protected:
    virtual ~GEN_PROFILE_BIN();
};
