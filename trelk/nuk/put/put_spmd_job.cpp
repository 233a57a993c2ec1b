#include "trelk/nuk/put/put_spmd_job.h"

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
#include "trelk/nuk/thr/thr_thread.h"

namespace {

using POLICY = PUT_PROCESSOR_MANAGER::MAX_THREAD_POLICY;

class PUT_SPMD_JOB_VOID_PTR_IMPL final : public PUT_SPMD_JOB_VOID_PTR {
public:
    PUT_SPMD_JOB_VOID_PTR_IMPL(TASK_FUNCTION function, int num_threads, POLICY policy, bool claim_all_at_start,
                               THREAD_FUNCTION thread_begin, THREAD_FUNCTION thread_end)
        : m_claim(PUT_SCOPED_PARALLEL_CLAIM::START_IMMEDIATELY, claim_all_at_start ? num_threads : 1, policy),
          m_policy(policy),
          m_claim_per_worker(claim_all_at_start ? 0 : 1),
          m_thread_begin(thread_begin),
          m_thread_end(thread_end),
          m_function(function) {
        m_all_tasks_finished.post();
        for (int i = 1; i < num_threads; ++i) {
            m_thread_list.push_back(thr_thread_create(run_worker, this));
        }
    }

    ~PUT_SPMD_JOB_VOID_PTR_IMPL() override {
        {
            const std::scoped_lock lock(m_mutex);
            m_finishing_threads = true;
            m_wake_up_threads.post();
        }
        for (const THR_THREAD_ID worker : m_thread_list) {
            thr_thread_wait(worker);
        }
        m_wake_up_threads.reset();
        if (!err_is_in_abnormal_exit()) {
            PUT_CHECK_TEXT(m_task_queue.empty(), "m_task_queue.size() == 0");
            check_at_rest();
        }
    }

    void add_task(void* task) override {
        const std::scoped_lock lock(m_mutex);
        if (m_task_queue.empty()) {  // otherwise both events say so already
            m_all_tasks_finished.reset();
            m_wake_up_threads.post();
        }
        m_task_queue.push_back(task);
    }

    void wait_for_tasks() override {
        std::unique_lock lock(m_mutex);
        do {
            run_queued_tasks(lock);
            note_empty_queue();
            wait_unlocked(m_all_tasks_finished, lock);
        } while (!m_task_queue.empty() || m_tasks_in_progress != 0);
        check_at_rest();
    }

    void set_task_function(TASK_FUNCTION function) override {
        const std::scoped_lock lock(m_mutex);
        check_at_rest();
        m_function = function;
    }

private:
    using LOCK = std::unique_lock<std::mutex>;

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

    static void wait_unlocked(THR_EVENT_OBJ& event, LOCK& lock) {
        lock.unlock();
        event.wait();
        lock.lock();
    }

    void work_until_finishing() {
        for (LOCK lock(m_mutex);; wait_unlocked(m_wake_up_threads, lock)) {
            if (!m_task_queue.empty()) {
                PUT_PROCESSOR_MANAGER::start_threads(m_claim_per_worker, m_policy);
                run_queued_tasks(lock);
                PUT_PROCESSOR_MANAGER::stop_threads(m_claim_per_worker);
            }
            note_empty_queue();
            if (m_finishing_threads) {
                return;
            }
        }
    }

    void run_queued_tasks(LOCK& lock) {
        while (!m_task_queue.empty()) {
            void* task = m_task_queue.front();
            m_task_queue.pop_front();
            ++m_tasks_in_progress;
            lock.unlock();
            m_function(task);
            lock.lock();
            --m_tasks_in_progress;
        }
    }

    void note_empty_queue() {
        if (m_tasks_in_progress == 0) {
            m_all_tasks_finished.post();
        }
        if (!m_finishing_threads) {
            m_wake_up_threads.reset();
        }
    }

    void check_at_rest() const {
        PUT_CHECK(m_all_tasks_finished.is_posted());
        PUT_CHECK(!m_wake_up_threads.is_posted());
        PUT_CHECK(m_tasks_in_progress == 0);
    }

    const PUT_SCOPED_PARALLEL_CLAIM m_claim;
    const POLICY m_policy;
    const int m_claim_per_worker;
    const THREAD_FUNCTION m_thread_begin;
    const THREAD_FUNCTION m_thread_end;
    std::vector<THR_THREAD_ID> m_thread_list;

    std::mutex m_mutex;  // guards the rest; never held while a task runs
    TASK_FUNCTION m_function;
    std::deque<void*> m_task_queue;
    int m_tasks_in_progress = 0;
    bool m_finishing_threads = false;
    THR_EVENT_OBJ m_wake_up_threads;     // tasks are waiting, or the workers must end
    THR_EVENT_OBJ m_all_tasks_finished;  // none is waiting and none is running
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
