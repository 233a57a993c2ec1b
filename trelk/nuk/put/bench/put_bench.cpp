#include <tbb/parallel_for.h>
#include <tbb/task_arena.h>

#include <condition_variable>
#include <deque>
#include <memory>
#include <thread>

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

BENCHMARK_BODY with_job(PUT_SPMD_JOB_VOID_PTR::TASK_FUNCTION function, int tasks) {
    return [=](benchmark::State& state) {
        PUT_PROCESSOR_MANAGER::initialize(THREADS);
        const std::unique_ptr<PUT_SPMD_JOB_VOID_PTR> job(PUT_SPMD_JOB_VOID_PTR::create_job(function));
        for (auto _ : state) {
            for (int i = 0; i < tasks; ++i) {
                job->add_task(nullptr);
            }
            job->wait_for_tasks();
        }
    };
}

void with_tbb(benchmark::State& state) {
    tbb::task_arena arena(THREADS);
    for (auto _ : state) {
        arena.execute([] { tbb::parallel_for(0, LONG_TASKS, [](int) { spin_a_millisecond(nullptr); }); });
    }
}

void with_plain_pool(benchmark::State& state) {
    for (auto _ : state) {
        std::mutex mutex;
        std::condition_variable changed;
        std::deque<void*> queue;
        bool all_added = false;
        const auto work = [&] {
            std::unique_lock lock(mutex);
            for (; changed.wait(lock, [&] { return all_added || !queue.empty(); }), !queue.empty(); lock.lock()) {
                void* task = queue.front();
                queue.pop_front();
                lock.unlock();
                do_nothing(task);
            }
        };
        const std::jthread workers[THREADS - 1] = {std::jthread(work), std::jthread(work), std::jthread(work)};
        for (int i = 1; i <= EMPTY_TASKS; ++i) {
            const std::scoped_lock lock(mutex);
            queue.push_back(nullptr);
            all_added = i == EMPTY_TASKS;
            changed.notify_one();
        }
        changed.notify_all();
        work();
    }
}

const RATIO_CASE long_tasks("tasks of 1 ms on 4 threads / tbb::parallel_for", 1.15,
                            with_job(spin_a_millisecond, LONG_TASKS), with_tbb);
const RATIO_CASE empty_tasks("1,000,000 empty tasks / a plain pool", 2, with_job(do_nothing, EMPTY_TASKS),
                             with_plain_pool);

}  // namespace
