#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <ctime>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "testing/benchmark.h"
#include "testing/scratch_directory.h"
#include "trelk/nuk/thr/thr_event.h"
#include "trelk/nuk/thr/thr_interprocess_rw_sem.h"
#include "trelk/nuk/thr/thr_mutex.h"
#include "trelk/nuk/thr/thr_process.h"

using namespace brenvox_testing;

namespace {

template <class MUTEX>
void lock_and_unlock(benchmark::State& state) {
    std::thread([] {}).join();  // the C library skips atomic instructions until a second thread has existed
    MUTEX mutex;
    benchmark::IterationCount held = 0;
    for (auto _ : state) {
        mutex.lock();
        ++held;
        benchmark::DoNotOptimize(held);
        mutex.unlock();
    }
    // Every lock was taken, and the last unlock let go: another thread can take the mutex now.
    bool free_after = false;
    std::thread([&] {
        if (mutex.try_lock()) {
            free_after = true;
            mutex.unlock();
        }
    }).join();
    benchmark_check(state, held == state.iterations() && free_after, "every lock taken, and the mutex free after");
}

class EVENT_TURN {
public:
    void give() { m_event.post(); }
    void take() {
        m_event.wait();
        m_event.reset();
    }

private:
    THR_EVENT_OBJ m_event;
};

class CONDITION_TURN {
public:
    void give() {
        const std::lock_guard lock(m_mutex);
        m_given = true;
        m_changed.notify_one();
    }
    void take() {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return m_given; });
        m_given = false;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_given = false;
};

template <class TURN>
void ping_pong(benchmark::State& state) {
    TURN ping;
    TURN pong;
    // The partner counts its turns; a take that returned before its give would find the count behind.
    std::atomic<benchmark::IterationCount> partner_turns = 0;
    const std::jthread partner([&, rounds = state.max_iterations] {
        for (benchmark::IterationCount round = 0; round < rounds; ++round) {
            ping.take();
            partner_turns.store(round + 1, std::memory_order_relaxed);
            pong.give();
        }
    });
    benchmark::IterationCount turns = 0;
    bool in_step = true;
    for (auto _ : state) {
        ping.give();
        pong.take();
        in_step = partner_turns.load(std::memory_order_relaxed) == ++turns && in_step;
    }
    benchmark_check(state, in_step, "each side waits for the other's turn");
}

// Both must see the child start and end with exit code 0.
bool start_through_library() {
    THR_PROCESS_EXIT_CODE exit_code{};
    return thr_process_wait(thr_process_create("true", nullptr, nullptr, nullptr, nullptr, nullptr), &exit_code,
                            false) > 0 &&
           exit_code.exit_code == 0;
}

bool start_directly() {
    char name[] = "true";
    char* arguments[] = {name, nullptr};
    pid_t child = 0;
    int status = -1;
    return posix_spawnp(&child, name, nullptr, nullptr, arguments, environ) == 0 &&
           waitpid(child, &status, 0) == child && status == 0;
}

template <bool (*START)(), size_t BALLAST_BYTES>
void start_and_wait(benchmark::State& state) {
    std::vector<char> ballast(BALLAST_BYTES, 1);
    benchmark::DoNotOptimize(ballast.data());
    bool succeeded = true;
    for (auto _ : state) {
        succeeded = START() && succeeded;
    }
    benchmark_check(state, succeeded, "every child runs and succeeds");
}

double processor_percent_of_a_waiter() {
    constexpr int SECONDS = 2;
    const SCRATCH_DIRECTORY directory;
    THR_IP_READ_WRITE_SEMAPHORE writer((directory / "f").c_str());
    THR_IP_READ_WRITE_SEMAPHORE reader((directory / "f").c_str());
    writer.write_lock();
    std::atomic<bool> released = false;
    std::atomic<bool> read_too_early = false;
    const std::clock_t start = std::clock();
    std::jthread waiter([&] {
        reader.read_lock();
        read_too_early = !released.load();
        reader.read_unlock();
    });
    std::this_thread::sleep_for(std::chrono::seconds(SECONDS));
    released = true;
    writer.write_unlock();
    const double percent = 100.0 * static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC / SECONDS;
    waiter.join();  // the reader must get the lock once the writer lets go
    if (read_too_early) {
        throw std::runtime_error("the reader got the lock while the writer held it");
    }
    return percent;
}

constexpr size_t GIGABYTE = size_t{1} << 30;

const RATIO_CASE mutex_case("uncontended mutex", 1.3, lock_and_unlock<THR_MUTEX_OBJ>,
                            lock_and_unlock<std::recursive_mutex>);
const RATIO_CASE event_case("event ping-pong", 1.5, ping_pong<EVENT_TURN>, ping_pong<CONDITION_TURN>);
const RATIO_CASE start_case("start and wait", 1.3, start_and_wait<start_through_library, 0>,
                            start_and_wait<start_directly, 0>);
const RATIO_CASE heavy_start_case("start and wait holding 1 GB", 1.3, start_and_wait<start_through_library, GIGABYTE>,
                                  start_and_wait<start_directly, GIGABYTE>);
const LIMIT_CASE waiter_case("waiting for an interprocess read lock", 5, "% of a core", processor_percent_of_a_waiter);

}  // namespace
