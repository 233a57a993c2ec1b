#include "trelk/nuk/gen/profiling/internal/gen_pb_measures.h"

#include <algorithm>
#include <array>

#include "trelk/nuk/gen/profiling/internal/gen_pb_messages.h"
#include "trelk/nuk/gen/time/gen_time.h"

namespace {

constexpr std::array TIMES = {&GEN_PB_MEASURES::wc, &GEN_PB_MEASURES::cpu, &GEN_PB_MEASURES::wc_est};

constexpr int64_t NANOSECONDS_PER_MICROSECOND = 1000;
constexpr double MICROSECONDS_PER_SECOND = 1e6;
constexpr int CALIBRATION_ITERATIONS = 100000;

int64_t s_tick_frequency = 0;

GEN_PB_MEASURES make_times(int64_t ticks, int64_t cpu_nanoseconds) {
    GEN_PB_MEASURES measures;
    measures.wc.value = ticks;
    measures.cpu.value = cpu_nanoseconds;
    measures.wc_est.value = cpu_nanoseconds;
    return measures;
}

GEN_PB_MEASURES per_iteration(const GEN_PB_MEASURES& sum) {
    return make_times(sum.wc.value / CALIBRATION_ITERATIONS, sum.cpu.value / CALIBRATION_ITERATIONS);
}

void post_calibration(const GEN_PB_MEASURES& internal, const GEN_PB_MEASURES& external) {
    const auto microseconds = [](int64_t nanoseconds) {
        return static_cast<double>(nanoseconds) / NANOSECONDS_PER_MICROSECOND;
    };
    GEN_PB::debug("O/H CPU(int, ext)=(%.6f, %.6f); ticks=(%d, %d)", microseconds(internal.cpu.value),
                  microseconds(external.cpu.value), internal.cpu.value, external.cpu.value);
    GEN_PB::debug("O/H  WC(int, ext)=(%.6f, %.6f); ticks=(%d, %d)", GEN_PB::ticks_to_microseconds(internal.wc.value),
                  GEN_PB::ticks_to_microseconds(external.wc.value), internal.wc.value, external.wc.value);
}

}  // namespace

GEN_PB_MEASURES& GEN_PB_MEASURES::operator+=(const GEN_PB_MEASURES& other) {
    for (const auto time : TIMES) {
        (this->*time).value += (other.*time).value;
        (this->*time).failures += (other.*time).failures;
    }
    return *this;
}

GEN_PB_MEASURES& GEN_PB_MEASURES::operator-=(const GEN_PB_MEASURES& other) {
    return *this += other.times(-1);
}

GEN_PB_MEASURES GEN_PB_MEASURES::times(int64_t count) const {
    GEN_PB_MEASURES product;
    for (const auto time : TIMES) {
        product.*time = {(this->*time).value * count, (this->*time).failures};
    }
    return product;
}

GEN_PB_MEASURES GEN_PB_MEASURES::since(const GEN_PB_MEASURES& start) const {
    GEN_PB_MEASURES interval;
    for (const auto time : TIMES) {
        const int64_t length = (this->*time).value - (start.*time).value;
        const int32_t failures = (this->*time).failures + (start.*time).failures;
        interval.*time = length < 0 ? GEN_PB_MEASURE{0, failures + 1} : GEN_PB_MEASURE{length, failures};
    }
    return interval;
}

void GEN_PB_MEASURES::clamp_times_at_zero() {
    for (const auto time : TIMES) {
        (this->*time).value = std::max<int64_t>((this->*time).value, 0);
    }
}

namespace GEN_PB {

GEN_PB_MEASURES s_measure_overhead;
GEN_PB_MEASURES s_bin_overhead;

GEN_PB_MEASURES take_measures() {
    const int64_t cpu = static_cast<int64_t>(gen_get_usec_cpu()) * NANOSECONDS_PER_MICROSECOND;
    return make_times(static_cast<int64_t>(gen_get_hires_ticks()), cpu);
}

void calibrate_overhead(bool calibrate) {
    s_tick_frequency = static_cast<int64_t>(gen_get_hires_tick_frequency());
    debug("WC frequency is %g", static_cast<double>(s_tick_frequency));
    if (!calibrate) {
        // An earlier run of this process may have calibrated; this one corrects nothing.
        s_measure_overhead = GEN_PB_MEASURES();
        s_bin_overhead = GEN_PB_MEASURES();
        return;
    }
    debug("Calibrating bins since debug messages are enabled");

    // Each iteration stands for an empty bin: "internal" is what it sees of itself, "external" what its parent sees.
    GEN_PB_MEASURES internal_sum;
    const GEN_PB_MEASURES start = take_measures();
    for (int iteration = 0; iteration < CALIBRATION_ITERATIONS; ++iteration) {
        const GEN_PB_MEASURES opened = take_measures();
        internal_sum += take_measures().since(opened);
    }
    const GEN_PB_MEASURES external_sum = take_measures().since(start);
    debug("O/H calibration time: %.6fs", ticks_to_seconds(external_sum.wc.value));

    const GEN_PB_MEASURES internal = per_iteration(internal_sum);
    const GEN_PB_MEASURES external = per_iteration(external_sum);
    post_calibration(internal, external);
    s_measure_overhead = internal;
    s_bin_overhead =
        make_times(std::max(external.wc.value, internal.wc.value), std::max(external.cpu.value, internal.cpu.value));
}

double ticks_to_seconds(int64_t ticks) {
    return static_cast<double>(ticks) / static_cast<double>(s_tick_frequency);
}

double ticks_to_microseconds(int64_t ticks) {
    return static_cast<double>(ticks) / (static_cast<double>(s_tick_frequency) / MICROSECONDS_PER_SECOND);
}

}  // namespace GEN_PB
