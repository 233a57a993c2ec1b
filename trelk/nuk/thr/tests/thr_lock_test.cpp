#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <mutex>

#include "testing/files.h"
#include "testing/wait_until.h"
#include "trelk/nuk/thr/tests/thr_expectations.h"
#include "trelk/nuk/thr/thr_event.h"
#include "trelk/nuk/thr/thr_mutex.h"
#include "trelk/nuk/thr/thr_rw_sem.h"

using namespace brenvox_testing;
using namespace std::chrono_literals;

namespace {

bool is_free(THR_MUTEX_OBJ& mutex) {
    return on_another_thread([&] { return std::unique_lock(mutex, std::try_to_lock).owns_lock(); });
}

// A thread that has run its body up to the point where it sleeps.
std::jthread blocked_in(std::function<void()> body) {
    std::atomic<int> id = 0;
    std::jthread thread([&id, body] {
        id = gettid();
        body();
    });
    EXPECT_TRUE(wait_until([&] {
        return id != 0 && read_file("/proc/self/task/" + std::to_string(id) + "/stat").find(") S") != std::string::npos;
    }));
    return thread;
}

TEST(ThrMutex, IsFreeAfterAsManyUnlocksAsLocks) {
    THR_MUTEX_OBJ mutex;
    {
        const THR_SCOPED_MUTEX outer(mutex);
        ASSERT_TRUE(mutex.try_lock());
        mutex.unlock();
        EXPECT_FALSE(is_free(mutex));
    }
    EXPECT_TRUE(is_free(mutex));
}

TEST(ThrLocks, NullHandles) {
    for (const auto operation : {thr_mutex_lock, thr_mutex_unlock, thr_mutex_destroy}) {
        EXPECT_THR_ERROR(operation(nullptr), "mutex != 0");
    }
    for (const auto operation : {thr_event_post, thr_event_pulse, thr_event_reset, thr_event_destroy}) {
        EXPECT_THR_ERROR(operation(nullptr), "event != 0");
    }
    for (const auto operation : {thr_rw_sem_read_lock, thr_rw_sem_read_unlock, thr_rw_sem_write_lock,
                                 thr_rw_sem_write_unlock, thr_rw_sem_destroy}) {
        operation(nullptr);
    }
    EXPECT_EQ(thr_rw_sem_read_try_lock(nullptr), 1);
    EXPECT_EQ(thr_rw_sem_write_try_lock(nullptr), 1);
}

TEST(ThrEvent, StaysPostedUntilResetAndTimesOutQuietly) {
    THR_EVENT_OBJ event;
    event.post();
    event.wait();
    event.wait();
    EXPECT_TRUE(event.is_posted());

    event.pulse();
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(event.wait((uint64_t{1} << 32) + 50));
    EXPECT_GE(std::chrono::steady_clock::now() - start, 50ms);
    EXPECT_FALSE(event.is_posted());
}

TEST(ThrEvent, ABriefPostReleasesThoseWaiting) {
    THR_EVENT_OBJ event;
    std::jthread waiter = blocked_in([&] { event.wait(); });
    event.pulse();
    waiter.join();

    waiter = blocked_in([&] { event.wait(); });
    event.post();
    event.reset();
    waiter.join();
    EXPECT_FALSE(event.is_posted());
}

// For a test that takes the read lock twice and holds it while other threads wait, which the thread-safety analysis
// cannot follow.
void read_lock_unchecked(THR_READ_WRITE_SEMAPHORE& sem) BRENVOX_NO_THREAD_SAFETY_ANALYSIS {
    sem.read_lock();
}
void read_unlock_unchecked(THR_READ_WRITE_SEMAPHORE& sem) BRENVOX_NO_THREAD_SAFETY_ANALYSIS {
    sem.read_unlock();
}
bool try_read_lock_unchecked(THR_READ_WRITE_SEMAPHORE& sem) BRENVOX_NO_THREAD_SAFETY_ANALYSIS {
    return sem.try_read_lock();
}
bool try_write_lock_unchecked(THR_READ_WRITE_SEMAPHORE& sem) BRENVOX_NO_THREAD_SAFETY_ANALYSIS {
    return sem.try_write_lock();
}

TEST(ThrRwSem, AWaitingWriterGoesBeforeNewReaders) {
    THR_READ_WRITE_SEMAPHORE sem;
    std::string order;
    read_lock_unchecked(sem);
    EXPECT_FALSE(try_write_lock_unchecked(sem));
    ASSERT_TRUE(try_read_lock_unchecked(sem));
    read_unlock_unchecked(sem);
    std::jthread writer = blocked_in([&] {
        const THR_SCOPED_WRITE_LOCK lock(sem);
        order += 'w';
    });
    EXPECT_FALSE(try_read_lock_unchecked(sem));
    std::jthread reader = blocked_in([&] {
        const THR_SCOPED_READ_LOCK lock(sem);
        order += 'r';
    });
    read_unlock_unchecked(sem);
    writer.join();
    reader.join();
    EXPECT_EQ(order, "wr");
}

TEST(ThrRwSem, WriteLocksNest) {
    const THR_RW_SEM sem = thr_rw_sem_create();
    ASSERT_EQ(thr_rw_sem_write_try_lock(sem), 1);
    thr_rw_sem_write_lock(sem);
    EXPECT_EQ(thr_rw_sem_write_try_lock(sem), 0);
    thr_rw_sem_write_unlock(sem);
    EXPECT_EQ(thr_rw_sem_read_try_lock(sem), 0);
    thr_rw_sem_write_unlock(sem);
    EXPECT_EQ(thr_rw_sem_read_try_lock(sem), 1);
    thr_rw_sem_read_unlock(sem);
    thr_rw_sem_destroy(sem);
    std::free(sem);
}

TEST(ThrRwSem, WritersExcludeEverybody) {
    constexpr int THREADS = 4;
    constexpr int ROUNDS = 1000;
    THR_READ_WRITE_SEMAPHORE sem;
    int first = 0;
    int second = 0;
    std::vector<std::jthread> threads;
    for (int index = 0; index < THREADS; ++index) {
        threads.emplace_back([&] {
            for (int round = 0; round < ROUNDS; ++round) {
                sem.write_lock();
                ++first;
                std::this_thread::sleep_for(1us);
                second = first;
                sem.write_unlock();
                const THR_SCOPED_READ_LOCK lock(sem);
                EXPECT_EQ(first, second);
            }
        });
    }
    threads.clear();
    EXPECT_EQ(first, THREADS * ROUNDS);
}

}  // namespace
