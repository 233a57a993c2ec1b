#pragma once

#include <cstdint>
#include <string>

#include "trelk/nuk/gen/gen_export.h"

// Measures wall-clock, kernel and user time, lap by lap or summed over every interval in which it ran.
//
//     GEN_STOPWATCH watch;
//     watch.start();
//     work();
//     watch.stop();
//     std::cout << watch.lap_str(GEN_STOPWATCH::WALLCLOCK);  // "2.5 seconds"
//
// Asking a running stopwatch for a time ends its lap and begins the next, so stop it first to read several kinds of
// the same lap. Not thread-safe.
class GEN_EXPORT GEN_STOPWATCH {
public:
    // The kinds of time, as bits of a mask.
    static constexpr unsigned int WALLCLOCK = 1;
    static constexpr unsigned int KERNEL = 2;
    static constexpr unsigned int USER = 4;

    // The microseconds reported for a kind that is not measured.
    static constexpr uint64_t UNAVAILABLE_USEC = 1'000'000'000'000'000;

    // An accumulating stopwatch adds up its laps; any other keeps only the last one.
    explicit GEN_STOPWATCH(bool accumulate = false, unsigned int types = WALLCLOCK | KERNEL | USER);

    void start();  // does nothing while running; keeps the times measured so far
    void stop();
    void reset();                        // stops, and forgets the times
    void set_types(unsigned int types);  // stops, too

    // `type` is one measured kind, or KERNEL | USER for their sum. Anything else gives UNAVAILABLE_USEC.
    uint64_t lap_usec(unsigned int type);
    double lap_sec(unsigned int type);
    double lap_time(unsigned int type) { return lap_sec(type); }
    int lap_seconds(unsigned int type);

    // The measured kinds among `type` as text, such as "1.75 seconds (1.25 user, 0.5 kernel)".
    // Gives an error text when there are none.
    std::string lap_str(unsigned int type);
    std::string lap(unsigned int type) { return lap_str(type); }

private:
    void accumulate();
    void resume();
    void load_times(uint64_t readings[3]) const;

    uint64_t m_start_wallclock = 0;
    uint64_t m_start_user = 0;
    uint64_t m_start_kernel = 0;
    uint64_t m_wallclock = 0;
    uint64_t m_user = 0;
    uint64_t m_kernel = 0;
    unsigned int m_types;
    bool m_running = false;
    bool m_accumulate;
};
