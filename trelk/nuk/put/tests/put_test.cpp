#include <gmock/gmock.h>
#include <omp.h>
#include <tbb/global_control.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <ctime>
#include <memory>
#include <random>
#include <thread>
#include <vector>

#include "testing/fresh_process.h"
#include "testing/internal_error.h"
#include "trelk/nuk/put/put_scoped_parallel_claim.h"
#include "trelk/nuk/put/put_spmd_job.h"

namespace {

using MANAGER = PUT_PROCESSOR_MANAGER;
using CLAIM = PUT_SCOPED_PARALLEL_CLAIM;
using JOB = std::unique_ptr<PUT_SPMD_JOB_VOID_PTR>;
using brenvox_testing::ran_in_fresh_process;
using testing::ElementsAre;

std::atomic<double> g_now = 100;

// An internal error unless every claim has been released.
PUT_PROCESSOR_USAGE_STATS stats() {
    PUT_PROCESSOR_USAGE_STATS result;
    MANAGER::get_stats(result);
    return result;
}

// The manager's counts, its records and its callbacks are the process's for good once it is initialised, so every test
// that initialises it, claims threads or adds a callback runs in a new copy of the program: the tests after it find the
// manager as it was at load.
TEST(PutManager, TheFirstInitializationFixesTheCounts) {
    if (ran_in_fresh_process()) {
        return;
    }
    EXPECT_THAT(stats().percent_used, ElementsAre(100));
    MANAGER::initialize(2, 3);
    MANAGER::initialize(5);
    MANAGER::clean_allocation_buffers();
    EXPECT_EQ(MANAGER::get_num_cores(100), 2);
    EXPECT_EQ(MANAGER::get_max_threads(100), 3);
    EXPECT_EQ(tbb::global_control::active_value(tbb::global_control::max_allowed_parallelism), 3U);
    EXPECT_EQ(omp_get_max_threads(), 5);
}

TEST(PutManager, AccountsForTheTimeOfEachThread) {
    if (ran_in_fresh_process()) {
        return;
    }
    MANAGER::initialize(3);
    MANAGER::start_threads(1);
    g_now += 10;
    MANAGER::stop_threads(1);
    g_now += 10;

    const PUT_PROCESSOR_USAGE_STATS usage = stats();
    EXPECT_THAT(usage.percent_used, ElementsAre(100, 50, 0));
    EXPECT_THAT(usage.percent_exclusively_used, ElementsAre(50, 50, 0));
    EXPECT_EQ(usage.average_processors, 1.5);
    EXPECT_EQ(usage.max_procs_significantly_used, 2);

    MANAGER::start_threads(9);
    MANAGER::stop_threads(9);
    EXPECT_EQ(stats().max_threads_used, 3);
}

TEST(PutManager, MisuseIsAnInternalError) {
    EXPECT_INTERNAL_ERROR(MANAGER::initialize(4, 2), "num_hardware_threads >= num_cores");
    EXPECT_INTERNAL_ERROR(MANAGER::start_threads(512), "<= 2*get_num_processors_supported_by_brenvox()");
    EXPECT_INTERNAL_ERROR(MANAGER::stop_threads(1), "put_num_threads_in_use >= num_threads + 1");
    EXPECT_INTERNAL_ERROR((MANAGER::start_threads(1), stats()), "put_num_threads_in_use == 1");

    JOB idle(PUT_SPMD_JOB_VOID_PTR::create_job([](void*) {}, 1, false));
    idle->add_task(nullptr);
    EXPECT_INTERNAL_ERROR(idle->set_task_function(nullptr), "m_all_tasks_finished.is_posted()");
    EXPECT_INTERNAL_ERROR(idle.reset(), "m_task_queue.size() == 0");
    idle->wait_for_tasks();
}

TEST(PutClaim, ReleasesExactlyWhatItHolds) {
    if (ran_in_fresh_process()) {
        return;
    }
    static std::string events;
    MANAGER::initialize(4);
    MANAGER::on_begin_parallel([] { events += '('; });
    MANAGER::on_end_parallel([] { events += ')'; });
    {
        const CLAIM never_started(CLAIM::START_DEFERRED);
        CLAIM stopped;
        stopped.start();
        stopped.stop();

        CLAIM first;
        CLAIM second;
        second = std::move(first);
        const CLAIM third = std::move(second);
        EXPECT_EQ(third.num_threads_in_use(), 4);
        first.start();  // NOLINT(bugprone-use-after-move): a claim may be used again
    }
    EXPECT_EQ(events, "()((()");
    stats();
}

// Counts down, adding itself again until it reaches 0.
struct TASK {
    PUT_SPMD_JOB_VOID_PTR* job;
    int runs_left;

    static void run(void* argument) {
        auto* task = static_cast<TASK*>(argument);
        if (--task->runs_left > 0) {
            task->job->add_task(task);
        }
    }
};

TEST(PutJob, RunsEveryTaskOnceAlsoThoseThatTasksAdd) {
    if (ran_in_fresh_process()) {
        return;
    }
    static std::atomic<int> begun;
    static std::atomic<int> ended;
    MANAGER::initialize(4);
    std::mt19937 random;
    for (const bool claim_all : {false, true}) {
        const JOB job(PUT_SPMD_JOB_VOID_PTR::create_job(
            TASK::run, 0, claim_all, [] { ++begun; }, [] { ++ended; }));
        for (int batch = 0; batch < 2000; ++batch) {
            std::vector<TASK> tasks(random() % 12);
            for (TASK& task : tasks) {
                task = {job.get(), 1 + static_cast<int>(random() % 3)};
                job->add_task(&task);
            }
            job->wait_for_tasks();
            ASSERT_THAT(tasks, testing::Each(testing::Field(&TASK::runs_left, 0)));
            job->set_task_function(TASK::run);
        }
    }
    EXPECT_EQ(begun, 6);
    EXPECT_EQ(ended, 6);
    stats();
}

// A task of a large batch; every sixteenth adds a child of its own from the worker that runs it.
struct COUNTED {
    static inline PUT_SPMD_JOB_VOID_PTR* job = nullptr;
    std::atomic<int> runs = 0;
    COUNTED* child = nullptr;

    static void run(void* argument) {
        auto* task = static_cast<COUNTED*>(argument);
        if (task->runs.fetch_add(1) == 0 && task->child != nullptr) {
            job->add_task(task->child);
        }
    }
};

TEST(PutJob, ManyThreadsRunEachTaskOfLargeBatchesExactlyOnce) {
    if (ran_in_fresh_process()) {
        return;
    }
    MANAGER::initialize(4);
    for (const int threads : {2, 8}) {
        const JOB job(PUT_SPMD_JOB_VOID_PTR::create_job(COUNTED::run, threads, false));
        COUNTED::job = job.get();
        for (const int size : {0, 1, 3, 100, 5000, 200'000}) {
            std::vector<COUNTED> parents(size);
            std::vector<COUNTED> children((size + 15) / 16);
            for (int i = 0; i < size; ++i) {
                parents[i].child = i % 16 == 0 ? &children[i / 16] : nullptr;
                job->add_task(&parents[i]);
            }
            job->wait_for_tasks();
            const auto ran_once = [](const COUNTED& task) { return task.runs == 1; };
            ASSERT_TRUE(std::all_of(parents.begin(), parents.end(), ran_once)) << threads << " threads, " << size;
            ASSERT_TRUE(std::all_of(children.begin(), children.end(), ran_once)) << threads << " threads, " << size;
        }
    }
    stats();
}

// The workers watch for tasks only for a moment after a batch: an idle job costs no processor time.
TEST(PutJob, AnIdleJobSleeps) {
    if (ran_in_fresh_process()) {
        return;
    }
    MANAGER::initialize(4);
    // Tasks long enough that every worker wakes and takes some.
    const JOB job(PUT_SPMD_JOB_VOID_PTR::create_job(
        [](void*) { std::this_thread::sleep_for(std::chrono::milliseconds(1)); }, 4, false));
    for (int i = 0; i < 100; ++i) {
        job->add_task(nullptr);
    }
    job->wait_for_tasks();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));  // let the workers reach their sleep
    const std::clock_t before = std::clock();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const double busy_seconds = static_cast<double>(std::clock() - before) / CLOCKS_PER_SEC;
    EXPECT_LT(busy_seconds, 0.1);  // three spinning workers would take 0.9
}

}  // namespace

// Takes the place of the library's clock in this program.
__attribute__((visibility("default"))) double gen_get_sec_wallclock() {
    return g_now;
}
