#pragma once

#include <functional>
#include <vector>

#include "trelk/nuk/put/put_export.h"

// How many processors the process has used since PUT_PROCESSOR_MANAGER::initialize, over at least a second.
struct PUT_PROCESSOR_USAGE_STATS {
    int num_processors = 0;
    int max_threads_used = 0;  // at most num_processors
    int max_procs_significantly_used = 0;
    float average_processors = 0;

    // Element j is the share of the time during which at least, or exactly, j + 1 threads were in use.
    std::vector<float> percent_used;
    std::vector<float> percent_exclusively_used;
};

// The processor counts of the process and the account of its threads in use, of which the main thread is one.
// It starts no thread itself: code that does claims them here, usually through a PUT_SCOPED_PARALLEL_CLAIM.
//
// Any thread may claim, release and read the counts. The rest is for the main thread, while nothing is claimed.
class PUT_EXPORT PUT_PROCESSOR_MANAGER {
public:
    enum MAX_THREAD_POLICY { DEFAULT_POLICY };

    PUT_PROCESSOR_MANAGER() = delete;

    // The first call fixes the counts, and oneTBB's limit, for good. Every call sets this thread's OpenMP count.
    static void initialize(int num_processors);
    static void initialize(int num_cores, int num_hardware_threads);
    static bool is_initialized();

    // The hardware threads, and the wanted number limited to them or to the cores. All counts are 1 before initialize.
    static int get_num_processors();
    static int get_max_threads(int wanted);
    static int get_num_cores(int wanted);

    // Twice as many threads may be in use.
    static int get_num_processors_supported_by_brenvox();

    // Claiming more than the hardware has only gives a debug message. A claim before initialize initialises with its
    // own number. Releasing more than was claimed is an internal error.
    static void start_threads(int num_threads, MAX_THREAD_POLICY policy = DEFAULT_POLICY);
    static void stop_threads(int num_threads);

    // Called after every claim, and after the release of the last one, under a lock: they must not claim or release.
    static void on_begin_parallel(std::function<void()> callback);
    static void on_end_parallel(std::function<void()> callback);

    static void get_stats(PUT_PROCESSOR_USAGE_STATS& stats);

    // Returns the memory cached by oneTBB's allocator to the system, unless the INI switch
    // put_enable_clean_allocation_buffers is off.
    static void clean_allocation_buffers();
};
