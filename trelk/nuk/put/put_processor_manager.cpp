#include "trelk/nuk/put/put_processor_manager.h"

#include <omp.h>
#include <tbb/global_control.h>

#include <algorithm>
#include <atomic>
#include <memory>

#include "trelk/h/brenvox_no_destructor.h"
#include "trelk/nuk/gen/time/gen_time.h"
#include "trelk/nuk/msg/crash/msg_internal_error.h"
#include "trelk/nuk/put/internal/put_check.h"
#include "trelk/nuk/put/internal/put_debug.h"
#include "trelk/nuk/put/internal/put_threads_in_use.h"
#include "trelk/nuk/thr/thr_std_mutex.h"

namespace {

constexpr int SUPPORTED_PROCESSORS = 256;
constexpr double SHORTEST_PERIOD_SECONDS = 1.0;

// Slot k is in use while at least k + 1 threads are.
struct USAGE_RECORD {
    double time_used = 0;
    double start_time = 0;
};

struct MANAGER {
    std::atomic<int> cores = 1;
    std::atomic<int> hardware_threads = 1;
    std::atomic<bool> initialized = false;

    THR_STD_MUTEX mutex;
    int peak_threads BRENVOX_GUARDED_BY(mutex) = 1;
    std::vector<USAGE_RECORD> records BRENVOX_GUARDED_BY(mutex);
    std::vector<std::function<void()>> begin_callbacks BRENVOX_GUARDED_BY(mutex);
    std::vector<std::function<void()>> end_callbacks BRENVOX_GUARDED_BY(mutex);
    std::unique_ptr<tbb::global_control> tbb_task_scheduler_ctrl BRENVOX_GUARDED_BY(mutex);
};

// Written under the mutex; an internal-error report reads it without.
constinit std::atomic<int> put_num_threads_in_use = 1;

MANAGER& manager() {
    static BRENVOX_NO_DESTRUCTOR<MANAGER> state;  // workers may still release threads during exit
    return *state;
}

struct REPORT_HOOK {
    REPORT_HOOK() {
        MSG_INTERNAL_ERROR::set_num_threads_callback([] { return put_num_threads_in_use.load(); });
    }
    ~REPORT_HOOK() { MSG_INTERNAL_ERROR::set_num_threads_callback(nullptr); }
};

void initialize_locked(MANAGER& state, int num_cores, int num_hardware_threads) BRENVOX_REQUIRES(state.mutex) {
    PUT_CHECK(num_cores > 0);
    PUT_CHECK(num_hardware_threads >= num_cores);
    PUT_CHECK(put_num_threads_in_use == 1);
    omp_set_num_threads(num_hardware_threads);
    if (state.initialized) {
        put_debug("Once a tbb scheduler is initialized, the thread setting can never change.");
        return;
    }
    state.cores = num_cores;
    state.hardware_threads = num_hardware_threads;
    state.records.resize(num_hardware_threads);
    state.records[0].start_time = gen_get_sec_wallclock();
    state.tbb_task_scheduler_ctrl =
        std::make_unique<tbb::global_control>(tbb::global_control::max_allowed_parallelism, num_hardware_threads);
    static const REPORT_HOOK hook;
    state.initialized = true;
}

void call_all(const std::vector<std::function<void()>>& callbacks) {
    for (const std::function<void()>& callback : callbacks) {
        callback();
    }
}

// Element k: the seconds during which at least k + 1 threads were in use.
std::vector<double> times_used(MANAGER& state) BRENVOX_REQUIRES(state.mutex) {
    if (!state.initialized) {
        return {SHORTEST_PERIOD_SECONDS};
    }
    // The names are those that the check's report shows.
    std::vector<USAGE_RECORD>& put_processor_usage_records = state.records;
    for (int processor_idx = state.peak_threads; processor_idx < state.hardware_threads; ++processor_idx) {
        PUT_CHECK(put_processor_usage_records[processor_idx].time_used == 0.0);
    }
    std::vector<double> times;
    for (const USAGE_RECORD& record : state.records) {
        times.push_back(record.time_used);
    }
    times[0] = std::max(gen_get_sec_wallclock() - state.records[0].start_time, SHORTEST_PERIOD_SECONDS);
    for (int slot = state.peak_threads - 1; slot > 0; --slot) {
        times[slot - 1] = std::max(times[slot - 1], times[slot]);
    }
    return times;
}

void fill_shares(const std::vector<double>& times, PUT_PROCESSOR_USAGE_STATS& stats) {
    stats.percent_used.assign(stats.num_processors, 0);
    stats.percent_exclusively_used.assign(stats.num_processors, 0);
    // The names of the locals are those that the checks' reports show.
    int max_procs_significantly_used = stats.max_threads_used;
    float average_processors = 0;
    double time_above = 0;

    for (int processor_idx = stats.num_processors - 1; processor_idx >= 0; --processor_idx) {
        const double time_used = times[processor_idx];
        PUT_CHECK(time_used >= 0.0);
        if (time_used == 0.0) {
            max_procs_significantly_used = processor_idx;
            continue;
        }
        PUT_CHECK(max_procs_significantly_used >= processor_idx);
        const double used = time_used / times[0];
        const double exclusive = (time_used - time_above) / times[0];
        put_debug("Processor %d: %f total time, %f used, %f exclusively used", processor_idx, time_used, used,
                  exclusive);
        stats.percent_used[processor_idx] = static_cast<float>(100 * used);
        stats.percent_exclusively_used[processor_idx] = static_cast<float>(100 * exclusive);
        average_processors += static_cast<float>(used);
        time_above = time_used;
    }

    PUT_CHECK(max_procs_significantly_used >= 1);
    PUT_CHECK(average_processors >= 0.99f);
    PUT_CHECK(average_processors <= 1.01f * max_procs_significantly_used);
    stats.max_procs_significantly_used = max_procs_significantly_used;
    stats.average_processors = std::clamp(average_processors, 1.0F, static_cast<float>(max_procs_significantly_used));
}

}  // namespace

int put_threads_in_use() {
    return put_num_threads_in_use;
}

void PUT_PROCESSOR_MANAGER::initialize(int num_processors) {
    initialize(num_processors, num_processors);
}

void PUT_PROCESSOR_MANAGER::initialize(int num_cores, int num_hardware_threads) {
    MANAGER& state = manager();
    const THR_STD_LOCK lock(state.mutex);
    initialize_locked(state, num_cores, num_hardware_threads);
}

bool PUT_PROCESSOR_MANAGER::is_initialized() {
    return manager().initialized;
}

int PUT_PROCESSOR_MANAGER::get_num_processors() {
    return manager().hardware_threads;
}

int PUT_PROCESSOR_MANAGER::get_max_threads(int wanted) {
    return std::min(wanted, get_num_processors());
}

int PUT_PROCESSOR_MANAGER::get_num_cores(int wanted) {
    return std::min(wanted, manager().cores.load());
}

int PUT_PROCESSOR_MANAGER::get_num_processors_supported_by_brenvox() {
    return SUPPORTED_PROCESSORS;
}

void PUT_PROCESSOR_MANAGER::start_threads(int num_threads, MAX_THREAD_POLICY /*policy*/) {
    if (num_threads == 0) {
        return;
    }
    PUT_CHECK(num_threads > 0);
    MANAGER& state = manager();
    const THR_STD_LOCK lock(state.mutex);
    PUT_CHECK_TEXT(num_threads <= 2 * SUPPORTED_PROCESSORS - put_num_threads_in_use,
                   "put_num_threads_in_use + num_threads <= 2*get_num_processors_supported_by_brenvox()");
    if (!state.initialized) {
        initialize_locked(state, num_threads, num_threads);
    }

    const int in_use = put_num_threads_in_use + num_threads;
    state.records.resize(std::max<size_t>(state.records.size(), in_use));
    const double now = gen_get_sec_wallclock();
    for (int slot = put_num_threads_in_use; slot < in_use; ++slot) {
        state.records[slot].start_time = now;
    }
    put_num_threads_in_use = in_use;
    state.peak_threads = std::max(state.peak_threads, in_use);
    if (in_use > state.hardware_threads) {
        put_debug("WARNING: number of used threads exceeds maximum number of threads allowed!");
    }
    call_all(state.begin_callbacks);
}

void PUT_PROCESSOR_MANAGER::stop_threads(int num_threads) {
    if (num_threads == 0) {
        return;
    }
    PUT_CHECK(num_threads > 0);
    MANAGER& state = manager();
    const THR_STD_LOCK lock(state.mutex);
    PUT_CHECK_TEXT(put_num_threads_in_use > num_threads, "put_num_threads_in_use >= num_threads + 1");

    const double now = gen_get_sec_wallclock();
    for (int released = 0; released < num_threads; ++released) {
        USAGE_RECORD& record = state.records[--put_num_threads_in_use];
        record.time_used += std::max(now - record.start_time, 0.0);
    }
    if (put_num_threads_in_use == 1) {
        call_all(state.end_callbacks);
    }
}

void PUT_PROCESSOR_MANAGER::on_begin_parallel(std::function<void()> callback) {
    MANAGER& state = manager();
    const THR_STD_LOCK lock(state.mutex);
    state.begin_callbacks.push_back(std::move(callback));
}

void PUT_PROCESSOR_MANAGER::on_end_parallel(std::function<void()> callback) {
    MANAGER& state = manager();
    const THR_STD_LOCK lock(state.mutex);
    state.end_callbacks.push_back(std::move(callback));
}

void PUT_PROCESSOR_MANAGER::get_stats(PUT_PROCESSOR_USAGE_STATS& stats) {
    PUT_CHECK(put_num_threads_in_use == 1);
    MANAGER& state = manager();
    const THR_STD_LOCK lock(state.mutex);
    const std::vector<double> times = times_used(state);
    if (state.hardware_threads < state.peak_threads) {
        put_debug("Warning! Maximum number of threads used exceeds maximum number of threads allowed.");
    }
    stats.num_processors = state.hardware_threads;
    stats.max_threads_used = get_max_threads(state.peak_threads);
    fill_shares(times, stats);
}
