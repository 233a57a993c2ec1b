#include "trelk/nuk/gen/time/gen_process_stopwatch.h"

#include <fmt/core.h>

#include <cmath>

#include "trelk/nuk/gen/internal/gen_debug.h"
#include "trelk/nuk/gen/time/gen_time.h"
#include "trelk/nuk/gen/time/internal/gen_seconds.h"

namespace {

void print_time(const char* name, const char* kind, uint64_t usec) {
    // The number is written apart, because the debug channel would give it the user's decimal separator.
    const std::string seconds = fmt::format("{:f}", static_cast<float>(usec) / GEN_USEC_PER_SECOND);
    gen_debug("PROCESS_STOPWATCH(%s): %s time: %s seconds", name, kind, seconds.c_str());
}

}  // namespace

GEN_PROCESS_STOPWATCH::GEN_PROCESS_STOPWATCH(const char* name) : m_name(name) {}

void GEN_PROCESS_STOPWATCH::start() {
    if (!m_running) {
        gen_get_usec_user_and_kernel(&m_start_user, &m_start_kernel);
        m_running = true;
    }
}

void GEN_PROCESS_STOPWATCH::stop() {
    lap();
    m_running = false;
}

void GEN_PROCESS_STOPWATCH::lap() {
    if (!m_running) {
        return;
    }
    const uint64_t user = m_start_user;
    const uint64_t kernel = m_start_kernel;
    gen_get_usec_user_and_kernel(&m_start_user, &m_start_kernel);
    m_user += gen_usec_between(user, m_start_user);
    m_kernel += gen_usec_between(kernel, m_start_kernel);
}

void GEN_PROCESS_STOPWATCH::reset() {
    m_user = 0;
    m_kernel = 0;
    m_running = false;
}

int64_t GEN_PROCESS_STOPWATCH::get_elapsed_cpu_time() {
    lap();
    return std::llround(gen_usec_to_seconds(m_user + m_kernel));
}

void GEN_PROCESS_STOPWATCH::print_stats() {
    print_time(m_name, "user", m_user);
    print_time(m_name, "kernel", m_kernel);
    print_time(m_name, "user+kernel", m_user + m_kernel);
}
