#include "trelk/nuk/gen/time/gen_stopwatch.h"

#include <fmt/core.h>

#include <utility>

#include "trelk/nuk/gen/time/gen_time.h"
#include "trelk/nuk/gen/time/internal/gen_seconds.h"

namespace {

enum READING { WALLCLOCK_READING, USER_READING, KERNEL_READING, READING_COUNT };

constexpr const char* INVALID_FLAGS = "ERROR - INVALID FLAGS IN GEN_STOPWATCH::lap_str!";

// By mask of kinds. The arguments are wall-clock, user, kernel and user plus kernel seconds.
constexpr const char* LAP_FORMATS[] = {
    INVALID_FLAGS,
    "{0:g} seconds",
    "{2:g} seconds",
    "{0:g} seconds ({2:g}kernel)",
    "{1:g} seconds",
    "{0:g} seconds ({1:g}user)",
    "{3:g} seconds ({1:g} user, {2:g} kernel)",
    "{3:g} seconds ({0:g} wallclock, {1:g} user, {2:g} kernel)",
};

}  // namespace

GEN_STOPWATCH::GEN_STOPWATCH(bool accumulate, unsigned int types) : m_types(types), m_accumulate(accumulate) {}

void GEN_STOPWATCH::start() {
    if (!std::exchange(m_running, true)) {
        resume();
    }
}

void GEN_STOPWATCH::stop() {
    if (std::exchange(m_running, false)) {
        accumulate();
    }
}

void GEN_STOPWATCH::reset() {
    *this = GEN_STOPWATCH(m_accumulate, m_types);
}

void GEN_STOPWATCH::set_types(unsigned int types) {
    stop();
    m_types = types;
}

uint64_t GEN_STOPWATCH::lap_usec(unsigned int type) {
    if (m_running) {
        accumulate();
    }
    if ((type & ~m_types) != 0) {
        return UNAVAILABLE_USEC;
    }
    switch (type) {
        case WALLCLOCK:
            return m_wallclock;
        case KERNEL:
            return m_kernel;
        case USER:
            return m_user;
        case KERNEL | USER:
            return m_kernel + m_user;
        default:
            return UNAVAILABLE_USEC;
    }
}

double GEN_STOPWATCH::lap_sec(unsigned int type) {
    return gen_usec_to_seconds(lap_usec(type));
}

int GEN_STOPWATCH::lap_seconds(unsigned int type) {
    return static_cast<int>(lap_sec(type));
}

std::string GEN_STOPWATCH::lap_str(unsigned int type) {
    const unsigned int kinds = type & m_types;
    if (kinds != 0 && m_running) {
        accumulate();
    }
    if (kinds >= std::size(LAP_FORMATS)) {
        return INVALID_FLAGS;
    }
    const double user = gen_usec_to_seconds(m_user);
    const double kernel = gen_usec_to_seconds(m_kernel);
    return fmt::format(fmt::runtime(LAP_FORMATS[kinds]), gen_usec_to_seconds(m_wallclock), user, kernel, kernel + user);
}

// Ends the lap and begins the next.
void GEN_STOPWATCH::accumulate() {
    uint64_t readings[READING_COUNT];
    load_times(readings);
    const auto account = [this](uint64_t reading, uint64_t& start, uint64_t& measured) {
        const uint64_t interval = gen_usec_between(start, reading);
        measured = m_accumulate ? measured + interval : interval;
        start = reading;
    };
    account(readings[WALLCLOCK_READING], m_start_wallclock, m_wallclock);
    account(readings[USER_READING], m_start_user, m_user);
    account(readings[KERNEL_READING], m_start_kernel, m_kernel);
}

void GEN_STOPWATCH::resume() {
    uint64_t readings[READING_COUNT];
    load_times(readings);
    m_start_wallclock = readings[WALLCLOCK_READING];
    m_start_user = readings[USER_READING];
    m_start_kernel = readings[KERNEL_READING];
}

// A clock that is not needed is not asked, and reads 0.
void GEN_STOPWATCH::load_times(uint64_t readings[3]) const {
    readings[WALLCLOCK_READING] = (m_types & WALLCLOCK) != 0 ? gen_get_usec_wallclock() : 0;
    readings[USER_READING] = readings[KERNEL_READING] = 0;
    if ((m_types & (KERNEL | USER)) != 0) {
        gen_get_usec_user_and_kernel(&readings[USER_READING], &readings[KERNEL_READING]);
    }
}
