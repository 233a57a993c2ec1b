#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "trelk/nuk/gen/time/gen_stopwatch.h"
#include "trelk/nuk/ktl/ktl_export.h"

// Measures the scope it lives in and reports when it ends.
//
//     KTL_PROFILER profiler("FIT", "placement", KTL_PROFILER::CPU_TIME | KTL_PROFILER::WALL_CLOCK_TIME, true);
//
// The report is a debug message of the sub-system and, when the INI switch "ktl_profiler_to_file" was on as the first
// profiler of the process started, a line of "ktl_profiler_output.csv" in the project output directory.
// The two names are not copied and must outlive the profiler.
class KTL_EXPORT KTL_PROFILER {
public:
    // The bits of `types`.
    static constexpr unsigned CPU_TIME = 1;
    static constexpr unsigned WALL_CLOCK_TIME = 2;
    static constexpr unsigned TRACKED_MEMORY = 4;
    static constexpr unsigned VIRTUAL_MEMORY = 8;

    // A profiler that is not enabled measures and reports nothing.
    KTL_PROFILER(const char* sub_system, const char* name, unsigned types, bool enabled = true);
    KTL_PROFILER(const KTL_PROFILER&) = delete;
    KTL_PROFILER& operator=(const KTL_PROFILER&) = delete;
    virtual ~KTL_PROFILER();

protected:
    // Seconds; 0 for a kind that is not measured.
    struct TIMES {
        double cpu = 0;
        double wall_clock = 0;
    };

    // Ends the measurement and reports it; only the first call does anything.
    TIMES finish(TIMES children, int depth);

    void write_data(size_t vmem_end, size_t mem_end, double cpu_time, double wc_time, double child_cpu_time,
                    double child_wc_time, int depth);
    bool print_debug_msg(const char* format, ...) __attribute__((format(printf, 2, 3)));

private:
    static void open_csv_file();
    bool measures(unsigned type) const { return (m_types & type) != 0; }

    std::string csv_line(size_t vmem_end, size_t mem_end, TIMES times) const;
    std::string summary(size_t vmem_end, size_t mem_end, TIMES times, TIMES children) const;

    static bool s_gen_profiler_to_file;
    static FILE* s_fp;

    GEN_STOPWATCH m_stopwatch;
    bool m_enabled;
    const char* m_sub_system;
    const char* m_name;
    uint64_t m_vmem_start = 0;
    uint64_t m_mem_start = 0;
    unsigned m_types;
};

// A profiler that tells its own time from that of the recursive profilers nested in it.
// They must end in the reverse order of their start, and only one thread at a time may use them.
class KTL_EXPORT KTL_RECURSIVE_PROFILER : public KTL_PROFILER {
public:
    KTL_RECURSIVE_PROFILER(const char* sub_system, const char* name, unsigned types, bool enabled = true);
    ~KTL_RECURSIVE_PROFILER() override;

private:
    void mark_child_time(double cpu_time, double wc_time);

    static KTL_RECURSIVE_PROFILER* s_current_profiler;
    static int s_child_depth;

    KTL_RECURSIVE_PROFILER* m_parent;
    TIMES m_children;
};
