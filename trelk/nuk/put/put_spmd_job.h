#pragma once

#include "trelk/nuk/put/put_export.h"
#include "trelk/nuk/put/put_processor_manager.h"

// Runs one function on many tasks with a fixed group of threads, of which the creating thread is one.
//
//     std::unique_ptr<PUT_SPMD_JOB_VOID_PTR> job(PUT_SPMD_JOB_VOID_PTR::create_job(route_net));
//     for (NET& net : nets) {
//         job->add_task(&net);
//     }
//     job->wait_for_tasks();
//
// Tasks start as soon as they are added, run concurrently and must not throw. They may add further tasks; everything
// else belongs to the creating thread. Delete a job only after waiting for its tasks.
class PUT_EXPORT PUT_SPMD_JOB_VOID_PTR {
public:
    using TASK_FUNCTION = void (*)(void* task);
    using THREAD_FUNCTION = void (*)();

    // The caller owns the job. 0 threads means as many as PUT_PROCESSOR_MANAGER has processors. They are claimed from
    // it for the job's whole life, or else each worker only while it is busy. Each worker runs `thread_begin` when it
    // starts and `thread_end` when the job is deleted; both may be null.
    static PUT_SPMD_JOB_VOID_PTR* create_job(TASK_FUNCTION function, int num_threads,
                                             PUT_PROCESSOR_MANAGER::MAX_THREAD_POLICY policy, bool claim_all_at_start,
                                             THREAD_FUNCTION thread_begin = nullptr,
                                             THREAD_FUNCTION thread_end = nullptr);
    static PUT_SPMD_JOB_VOID_PTR* create_job(TASK_FUNCTION function, int num_threads, bool claim_all_at_start,
                                             THREAD_FUNCTION thread_begin = nullptr,
                                             THREAD_FUNCTION thread_end = nullptr);
    static PUT_SPMD_JOB_VOID_PTR* create_job(TASK_FUNCTION function, THREAD_FUNCTION thread_begin = nullptr,
                                             THREAD_FUNCTION thread_end = nullptr);

    virtual void add_task(void* task) = 0;

    // Runs tasks itself until none is left, then waits for those that the workers are running.
    virtual void wait_for_tasks() = 0;

    // Only between batches.
    virtual void set_task_function(TASK_FUNCTION function) = 0;

    virtual ~PUT_SPMD_JOB_VOID_PTR() = default;
};
