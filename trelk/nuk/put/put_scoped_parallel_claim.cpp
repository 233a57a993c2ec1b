#include "trelk/nuk/put/put_scoped_parallel_claim.h"

#include <algorithm>
#include <utility>

PUT_SCOPED_PARALLEL_CLAIM::PUT_SCOPED_PARALLEL_CLAIM(DEFERRED_START when)
    : PUT_SCOPED_PARALLEL_CLAIM(when, PUT_PROCESSOR_MANAGER::get_num_processors(),
                                PUT_PROCESSOR_MANAGER::DEFAULT_POLICY) {}

PUT_SCOPED_PARALLEL_CLAIM::PUT_SCOPED_PARALLEL_CLAIM(DEFERRED_START when, int num_threads,
                                                     PUT_PROCESSOR_MANAGER::MAX_THREAD_POLICY policy)
    : m_num_threads(num_threads), m_policy(policy) {
    if (when == START_IMMEDIATELY) {
        start();
    }
}

PUT_SCOPED_PARALLEL_CLAIM::PUT_SCOPED_PARALLEL_CLAIM(PUT_SCOPED_PARALLEL_CLAIM&& other) noexcept
    : m_num_threads(other.m_num_threads),
      m_num_threads_in_use(std::exchange(other.m_num_threads_in_use, 0)),
      m_policy(other.m_policy) {}

PUT_SCOPED_PARALLEL_CLAIM& PUT_SCOPED_PARALLEL_CLAIM::operator=(PUT_SCOPED_PARALLEL_CLAIM&& other) {
    if (this != &other) {
        stop();
        m_num_threads = other.m_num_threads;
        m_num_threads_in_use = std::exchange(other.m_num_threads_in_use, 0);
        m_policy = other.m_policy;
    }
    return *this;
}

void PUT_SCOPED_PARALLEL_CLAIM::start() {
    PUT_PROCESSOR_MANAGER::start_threads(m_num_threads - std::max(m_num_threads_in_use, 1), m_policy);
    m_num_threads_in_use = m_num_threads;
}

void PUT_SCOPED_PARALLEL_CLAIM::stop() {
    PUT_PROCESSOR_MANAGER::stop_threads(std::max(std::exchange(m_num_threads_in_use, 1) - 1, 0));
}
