#include "trelk/nuk/put/put_spmd_job.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cinttypes>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include "trelk/nuk/err/err_exception.h"
#include "trelk/nuk/mem/mem_string.h"
#include "trelk/nuk/put/internal/put_check.h"
#include "trelk/nuk/put/put_scoped_parallel_claim.h"
#include "trelk/nuk/thr/thr_event.h"
#include "trelk/nuk/thr/thr_std_mutex.h"
#include "trelk/nuk/thr/thr_thread.h"

namespace {

using POLICY = PUT_PROCESSOR_MANAGER::MAX_THREAD_POLICY;

void pause() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
}

class PUT_SPMD_JOB_VOID_PTR_IMPL final : public PUT_SPMD_JOB_VOID_PTR {
public:
    PUT_SPMD_JOB_VOID_PTR_IMPL(TASK_FUNCTION function, int num_threads, POLICY policy, bool claim_all_at_start,
                               THREAD_FUNCTION thread_begin, THREAD_FUNCTION thread_end)
        : m_claim(PUT_SCOPED_PARALLEL_CLAIM::START_IMMEDIATELY, claim_all_at_start ? num_threads : 1, policy),
          m_policy(policy),
          m_claim_per_worker(claim_all_at_start ? 0 : 1),
          m_thread_begin(thread_begin),
          m_thread_end(thread_end),
          m_group_size(static_cast<size_t>(num_threads)),
          m_function(function) {
        m_all_tasks_finished.post();
        for (int i = 1; i < num_threads; ++i) {
            m_thread_list.push_back(thr_thread_create(run_worker, this));
        }
    }

    ~PUT_SPMD_JOB_VOID_PTR_IMPL() override {
        {
            const THR_STD_LOCK lock(m_mutex);
            m_finishing_threads = true;
            m_wake_up_threads.post();
            m_wake_up_posted = true;
        }
        for (const THR_THREAD_ID worker : m_thread_list) {
            thr_thread_wait(worker);
        }
        m_wake_up_threads.reset();
        if (!err_is_in_abnormal_exit()) {
            PUT_CHECK_TEXT(m_tasks_waiting == 0, "m_task_queue.size() == 0");
            const THR_STD_LOCK lock(m_mutex);
            check_at_rest();
        }
    }

    // The adding thread meets the workers on the lock of the incoming tasks alone, which a worker takes only to move
    // them all to the queue at once; the job's own lock it takes only when the job had nothing to do.
    void add_task(void* task) override {
        size_t waiting_before = 0;
        {
            const THR_STD_LOCK lock(m_incoming_mutex);
            m_incoming_tasks.push_back(task);
            waiting_before = m_tasks_waiting.fetch_add(1);
        }
        if (waiting_before == 0) {
            const THR_STD_LOCK lock(m_mutex);
            if (m_tasks_waiting != 0) {  // else the task has already been run
                if (m_finished_posted) {
                    m_all_tasks_finished.reset();
                    m_finished_posted = false;
                }
                if (m_sleeping_workers != 0 && !m_wake_up_posted) {
                    m_wake_up_threads.post();
                    m_wake_up_posted = true;
                }
            }
        }
    }

    void wait_for_tasks() override {
        const THR_STD_LOCK lock(m_mutex);
        do {
            run_queued_tasks();
            note_empty_queue();
            wait_unlocked(m_all_tasks_finished);
        } while (m_tasks_waiting != 0 || m_tasks_in_progress != 0);
        check_at_rest();
    }

    void set_task_function(TASK_FUNCTION function) override {
        const THR_STD_LOCK lock(m_mutex);
        check_at_rest();
        m_function = function;
    }

private:
    // A worker takes at most this many tasks at once, so that a long batch is still shared out evenly at its end.
    static constexpr size_t MAX_TASKS_TAKEN = 64;

    // How long a worker that ran out of tasks watches the queue before it goes to sleep. Long enough to bridge the
    // gaps of a thread that adds small tasks one by one, too short to cost an idle job anything.
    static constexpr std::chrono::microseconds WATCH_FOR_TASKS{50};
    static constexpr size_t TASKS_WORTH_THE_LOCK = 8;
    static constexpr int ROUNDS_TO_GATHER = 256;  // a few microseconds

    static void* run_worker(void* self) {
        auto& job = *static_cast<PUT_SPMD_JOB_VOID_PTR_IMPL*>(self);
        std::string name;
        MEM_DETAIL::stl_raw_sprintf(&name, "PUT_SPMD_JOB slave 0x%016" PRIXPTR,
                                    reinterpret_cast<uintptr_t>(thr_thread_self()));
        thr_rename_thread(name.c_str());

        if (job.m_thread_begin != nullptr) {
            job.m_thread_begin();
        }
        job.work_until_finishing();
        if (job.m_thread_end != nullptr) {
            job.m_thread_end();
        }
        return nullptr;
    }

    void wait_unlocked(THR_EVENT_OBJ& event) BRENVOX_REQUIRES(m_mutex) {
        const THR_SCOPED_UNLOCK unlocked(m_mutex);
        event.wait();
    }

    void work_until_finishing() {
        const THR_STD_LOCK lock(m_mutex);
        for (;;) {
            if (m_tasks_waiting != 0) {
                PUT_PROCESSOR_MANAGER::start_threads(m_claim_per_worker, m_policy);
                do {
                    run_queued_tasks();
                } while (!m_finishing_threads && watch_for_tasks());
                PUT_PROCESSOR_MANAGER::stop_threads(m_claim_per_worker);
            }
            note_empty_queue();
            if (m_finishing_threads) {
                return;
            }
            if (m_tasks_waiting == 0) {
                ++m_sleeping_workers;
                wait_unlocked(m_wake_up_threads);
                --m_sleeping_workers;
            }
        }
    }

    // With the queue empty, watches it for a moment without the lock; true when tasks came meanwhile. A thread that
    // adds tasks one by one is given a little while to add more before the lock is taken from it, or else the two
    // would take turns on the lock for every task.
    bool watch_for_tasks() BRENVOX_REQUIRES(m_mutex) {
        note_empty_queue();  // the waiting thread need not wait for the watch to end
        {
            const THR_SCOPED_UNLOCK unlocked(m_mutex);
            watch_queue();
        }
        return m_tasks_waiting != 0;
    }

    void watch_queue() const {
        const size_t plenty = 2 * m_group_size * TASKS_WORTH_THE_LOCK;
        const auto give_up = std::chrono::steady_clock::now() + WATCH_FOR_TASKS;
        int rounds_with_tasks = 0;
        for (int round = 1;; ++round) {
            const size_t queued = m_tasks_waiting.load(std::memory_order_relaxed);
            if (queued >= plenty || (queued != 0 && ++rounds_with_tasks > ROUNDS_TO_GATHER)) {
                break;
            }
            if (round % 64 == 0 && std::chrono::steady_clock::now() > give_up) {
                break;
            }
            pause();
        }
    }

    // Takes a share of the queue at a time: the more tasks wait, the larger the share, so that the threads meet
    // seldom on the lock while every thread still gets work near the end.
    void run_queued_tasks() BRENVOX_REQUIRES(m_mutex) {
        void* taken[MAX_TASKS_TAKEN];
        while (fill_queue()) {
            const size_t count = std::clamp<size_t>(m_tasks_waiting / (2 * m_group_size), 1,
                                                    std::min(m_task_queue.size(), MAX_TASKS_TAKEN));
            std::copy_n(m_task_queue.begin(), count, taken);
            m_task_queue.erase(m_task_queue.begin(), m_task_queue.begin() + static_cast<ptrdiff_t>(count));
            m_tasks_waiting -= count;
            m_tasks_in_progress += static_cast<int>(count);
            const TASK_FUNCTION function = m_function;
            {
                const THR_SCOPED_UNLOCK unlocked(m_mutex);
                for (size_t i = 0; i < count; ++i) {
                    function(taken[i]);
                }
            }
            m_tasks_in_progress -= static_cast<int>(count);
        }
    }

    // Under the job's lock: false when no task waits.
    bool fill_queue() BRENVOX_REQUIRES(m_mutex) {
        if (m_task_queue.empty() && m_tasks_waiting != 0) {
            const THR_STD_LOCK lock(m_incoming_mutex);
            m_task_queue.swap(m_incoming_tasks);  // the queue was empty, so the order stays that of adding
        }
        return !m_task_queue.empty();
    }

    void post_all_tasks_finished() BRENVOX_REQUIRES(m_mutex) {
        if (!m_finished_posted) {
            m_all_tasks_finished.post();
            m_finished_posted = true;
        }
    }

    void note_empty_queue() BRENVOX_REQUIRES(m_mutex) {
        if (m_tasks_in_progress == 0) {
            post_all_tasks_finished();
        }
        if (!m_finishing_threads && m_wake_up_posted) {
            m_wake_up_threads.reset();
            m_wake_up_posted = false;
        }
    }

    void check_at_rest() const BRENVOX_REQUIRES(m_mutex) {
        PUT_CHECK(m_all_tasks_finished.is_posted());
        PUT_CHECK(!m_wake_up_threads.is_posted());
        PUT_CHECK(m_tasks_in_progress == 0);
    }

    const PUT_SCOPED_PARALLEL_CLAIM m_claim;
    const POLICY m_policy;
    const int m_claim_per_worker;
    const THREAD_FUNCTION m_thread_begin;
    const THREAD_FUNCTION m_thread_end;
    const size_t m_group_size;
    std::vector<THR_THREAD_ID> m_thread_list;

    THR_STD_MUTEX m_mutex;  // never held while a task runs
    TASK_FUNCTION m_function BRENVOX_GUARDED_BY(m_mutex);
    std::deque<void*> m_task_queue BRENVOX_GUARDED_BY(m_mutex);  // the front of the line; the rest is incoming
    int m_tasks_in_progress BRENVOX_GUARDED_BY(m_mutex) = 0;     // taken from the queue and not yet run to the end
    int m_sleeping_workers BRENVOX_GUARDED_BY(m_mutex) = 0;
    bool m_finishing_threads BRENVOX_GUARDED_BY(m_mutex) = false;
    bool m_finished_posted BRENVOX_GUARDED_BY(m_mutex) = true;  // what the two events say, known without asking
    bool m_wake_up_posted BRENVOX_GUARDED_BY(m_mutex) = false;

    THR_STD_MUTEX m_incoming_mutex BRENVOX_ACQUIRED_AFTER(m_mutex);
    std::deque<void*> m_incoming_tasks BRENVOX_GUARDED_BY(m_incoming_mutex);
    std::atomic<size_t> m_tasks_waiting = 0;  // in both queues; raised under m_incoming_mutex, lowered under m_mutex
    THR_EVENT_OBJ m_wake_up_threads;          // tasks are waiting, or the workers must end
    THR_EVENT_OBJ m_all_tasks_finished;       // none is waiting and none is running
};

}  // namespace

PUT_SPMD_JOB_VOID_PTR* PUT_SPMD_JOB_VOID_PTR::create_job(TASK_FUNCTION function, int num_threads, POLICY policy,
                                                         bool claim_all_at_start, THREAD_FUNCTION thread_begin,
                                                         THREAD_FUNCTION thread_end) {
    const int group_size = num_threads != 0 ? num_threads : PUT_PROCESSOR_MANAGER::get_num_processors();
    return new PUT_SPMD_JOB_VOID_PTR_IMPL(function, group_size, policy, claim_all_at_start, thread_begin, thread_end);
}

PUT_SPMD_JOB_VOID_PTR* PUT_SPMD_JOB_VOID_PTR::create_job(TASK_FUNCTION function, int num_threads,
                                                         bool claim_all_at_start, THREAD_FUNCTION thread_begin,
                                                         THREAD_FUNCTION thread_end) {
    return create_job(function, num_threads, PUT_PROCESSOR_MANAGER::DEFAULT_POLICY, claim_all_at_start, thread_begin,
                      thread_end);
}

PUT_SPMD_JOB_VOID_PTR* PUT_SPMD_JOB_VOID_PTR::create_job(TASK_FUNCTION function, THREAD_FUNCTION thread_begin,
                                                         THREAD_FUNCTION thread_end) {
    return create_job(function, 0, false, thread_begin, thread_end);
}
