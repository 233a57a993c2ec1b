#include <tbb/parallel_for.h>
#include <tbb/task_arena.h>
#include <tbb/task_group.h>

#include <atomic>
#include <memory>

#include "testing/benchmark.h"
#include "trelk/nuk/put/put_spmd_job.h"

namespace {

using namespace brenvox_testing;

constexpr int THREADS = 4;
constexpr int LONG_TASKS = 200;
constexpr int EMPTY_TASKS = 1'000'000;

void spin_a_millisecond(void* /*task*/) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(1);
    while (std::chrono::steady_clock::now() < end) {
    }
}

void do_nothing(void* task) {
    benchmark::DoNotOptimize(task);
}

std::atomic<int> tasks_run = 0;

void count(void* /*task*/) {
    tasks_run.fetch_add(1, std::memory_order_relaxed);
}

// After the timing, one more pass with a task that counts: every task added must have run once by the wait's end.
template <typename RUN>
void check_every_task_runs(benchmark::State& state, int tasks, RUN run_tasks_that_count) {
    tasks_run = 0;
    run_tasks_that_count();
    benchmark_check(state, tasks_run == tasks, "every task runs once");
}

BENCHMARK_BODY with_job(PUT_SPMD_JOB_VOID_PTR::TASK_FUNCTION function, int tasks) {
    return [=](benchmark::State& state) {
        PUT_PROCESSOR_MANAGER::initialize(THREADS);
        const auto run = [tasks](PUT_SPMD_JOB_VOID_PTR& job) {
            for (int i = 0; i < tasks; ++i) {
                job.add_task(nullptr);
            }
            job.wait_for_tasks();
        };
        const std::unique_ptr<PUT_SPMD_JOB_VOID_PTR> job(PUT_SPMD_JOB_VOID_PTR::create_job(function));
        for (auto _ : state) {
            run(*job);
        }
        check_every_task_runs(state, tasks, [&] {
            const std::unique_ptr<PUT_SPMD_JOB_VOID_PTR> counting(PUT_SPMD_JOB_VOID_PTR::create_job(count));
            run(*counting);
        });
    };
}

void with_tbb(benchmark::State& state) {
    tbb::task_arena arena(THREADS);
    for (auto _ : state) {
        arena.execute([] { tbb::parallel_for(0, LONG_TASKS, [](int) { spin_a_millisecond(nullptr); }); });
    }
    check_every_task_runs(state, LONG_TASKS, [&] {
        arena.execute([] { tbb::parallel_for(0, LONG_TASKS, [](int) { count(nullptr); }); });
    });
}

// What a user of the threading building blocks writes for many small tasks: a task group on an arena of as many
// threads as ours.
void with_task_group(benchmark::State& state) {
    tbb::task_arena arena(THREADS);
    const auto run = [&](void (*function)(void*)) {
        arena.execute([&] {
            tbb::task_group group;
            for (int i = 0; i < EMPTY_TASKS; ++i) {
                group.run([function] { function(nullptr); });
            }
            group.wait();
        });
    };
    for (auto _ : state) {
        run(do_nothing);
    }
    check_every_task_runs(state, EMPTY_TASKS, [&] { run(count); });
}

const RATIO_CASE long_tasks("tasks of 1 ms on 4 threads / tbb::parallel_for", 1.15,
                            with_job(spin_a_millisecond, LONG_TASKS), with_tbb);
const RATIO_CASE empty_tasks("1,000,000 empty tasks / tbb::task_group", 1.3, with_job(do_nothing, EMPTY_TASKS),
                             with_task_group);

}  // namespace
