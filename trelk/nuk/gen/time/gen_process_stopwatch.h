#pragma once

#include <cstdint>

#include "trelk/nuk/gen/gen_export.h"

// Adds up the CPU time that the process spends while the stopwatch runs, and prints it under a name.
// Not thread-safe.
class GEN_EXPORT GEN_PROCESS_STOPWATCH {
public:
    // The name is not copied: it must outlive the stopwatch.
    explicit GEN_PROCESS_STOPWATCH(const char* name);

    void start();  // does nothing while running
    void stop();
    void lap();    // brings the totals up to date and keeps running
    void reset();  // stops, and forgets the totals

    // User plus kernel time up to now, rounded to whole seconds.
    int64_t get_elapsed_cpu_time();

    // Writes the totals as of the last lap or stop as three debug messages.
    void print_stats();

private:
    uint64_t m_start_user = 0;
    uint64_t m_user = 0;
    uint64_t m_start_kernel = 0;
    uint64_t m_kernel = 0;
    bool m_running = false;
    const char* m_name;
};
