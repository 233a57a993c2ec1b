#pragma once

#include "trelk/nuk/put/put_export.h"
#include "trelk/nuk/put/put_processor_manager.h"

// Claims threads from PUT_PROCESSOR_MANAGER for a scope. Every count includes the calling thread.
//
//     PUT_SCOPED_PARALLEL_CLAIM claim;
//     #pragma omp parallel for num_threads(claim.num_threads())
class PUT_EXPORT PUT_SCOPED_PARALLEL_CLAIM {
public:
    enum DEFERRED_START { START_IMMEDIATELY, START_DEFERRED };

    // As many threads as the manager has processors.
    explicit PUT_SCOPED_PARALLEL_CLAIM(DEFERRED_START when = START_IMMEDIATELY);
    PUT_SCOPED_PARALLEL_CLAIM(DEFERRED_START when, int num_threads, PUT_PROCESSOR_MANAGER::MAX_THREAD_POLICY policy);

    PUT_SCOPED_PARALLEL_CLAIM(PUT_SCOPED_PARALLEL_CLAIM&& other) noexcept;
    PUT_SCOPED_PARALLEL_CLAIM& operator=(PUT_SCOPED_PARALLEL_CLAIM&& other);
    ~PUT_SCOPED_PARALLEL_CLAIM() { stop(); }

    // Each does nothing when it is done already.
    void start();
    void stop();

    int num_threads() const { return m_num_threads; }
    int num_processors() const { return m_num_threads; }

    // 1 while stopped, 0 once moved from.
    int num_threads_in_use() const { return m_num_threads_in_use; }

private:
    int m_num_threads;
    int m_num_threads_in_use = 1;
    PUT_PROCESSOR_MANAGER::MAX_THREAD_POLICY m_policy;
};
