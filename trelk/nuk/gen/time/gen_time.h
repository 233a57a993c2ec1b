// Clocks, and the units in which times and frequencies are stated.
// Everything here may be called from any thread; nothing locks.
#pragma once

#include <cstdint>
#include <list>
#include <string>

#include "trelk/nuk/gen/gen_export.h"

// A steady clock with an arbitrary origin: only differences between readings mean anything.
GEN_EXPORT uint64_t gen_get_usec_wallclock();
GEN_EXPORT double gen_get_sec_wallclock();

// The raw counter behind the wall clock, and its ticks per second.
GEN_EXPORT uint64_t gen_get_hires_ticks();
GEN_EXPORT uint64_t gen_get_hires_tick_frequency();

// CPU time of all threads of this process and of the child processes that it has waited for.
// A null pointer is an internal error.
GEN_EXPORT void gen_get_usec_user_and_kernel(uint64_t* user, uint64_t* kernel);

// User plus kernel CPU time.
GEN_EXPORT uint64_t gen_get_usec_cpu();
GEN_EXPORT double gen_get_sec_cpu();

// CPU time (not uptime) in milliseconds, modulo 2^32.
GEN_EXPORT uint32_t gen_get_tick_count();

// Leaves child processes out of every later CPU time. This cannot be undone.
GEN_EXPORT void gen_disable_windows_cpu_time_hack();

// Calendar time since 1970-01-01 00:00:00 UTC. It jumps when the system's date is set.
GEN_EXPORT int64_t gen_get_current_time_seconds();
GEN_EXPORT int64_t gen_get_current_time_milliseconds();

// One unit of a table. The names are constants of the library.
struct GEN_TIME_UNIT_DATA {
    int32_t m_enum;
    const char* m_short_name;
    const char* m_long_name;
    int32_t m_magnitude;  // the unit is 10^m_magnitude seconds
};

struct GEN_TIME_FREQ_DATA {
    int32_t m_enum;
    const char* m_short_name;
    const char* m_long_name;
    int32_t m_magnitude;  // the unit is 10^m_magnitude hertz
};

// Names and magnitudes of the time units. A value outside the enumeration is an internal error.
class GEN_EXPORT GEN_TIME_UNIT {
public:
    enum UNIT_ENUM : int32_t { SECOND, MILLISECOND, MICROSECOND, NANOSECOND, PICOSECOND };

    static std::string get_short_name(UNIT_ENUM unit);  // "ms"
    static std::string get_long_name(UNIT_ENUM unit);   // "millisecond"
    static int get_magnitude(UNIT_ENUM unit);           // -3

    // Each appends one entry per unit to what the list already holds, and returns the number of units.
    static int get_entire_list(std::list<GEN_TIME_UNIT_DATA>* list);
    static int get_short_name_list(std::list<std::string>* list);
    static int get_long_name_list(std::list<std::string>* list);

private:
    GEN_TIME_UNIT() = default;

    static int get_list_index(UNIT_ENUM unit);
};

// Names and magnitudes of the frequency units, used like GEN_TIME_UNIT.
class GEN_EXPORT GEN_TIME_FREQ {
public:
    enum FREQ_ENUM : int32_t { HERTZ, KILOHERTZ, MEGAHERTZ, GIGAHERTZ };

    static std::string get_short_name(FREQ_ENUM unit);  // "kHz"
    static std::string get_long_name(FREQ_ENUM unit);   // "kilohertz"
    static int get_magnitude(FREQ_ENUM unit);           // 3

    static int get_entire_list(std::list<GEN_TIME_FREQ_DATA>* list);
    static int get_short_name_list(std::list<std::string>* list);
    static int get_long_name_list(std::list<std::string>* list);

private:
    GEN_TIME_FREQ() = default;

    static int get_list_index(FREQ_ENUM unit);
};
