#include "testing/benchmark.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <sstream>
#include <string_view>

namespace brenvox_testing {
namespace {

constexpr int ROUNDS = 3;
constexpr double UNMEASURED = std::numeric_limits<double>::infinity();

struct MEASUREMENT {
    std::string ours;
    std::string baseline;
    double value;
};

struct CASE {
    std::string name;
    double target;
    std::function<MEASUREMENT()> measure;
};

std::vector<CASE>& cases() {
    static std::vector<CASE> all;
    return all;
}

class TIME_COLLECTOR : public benchmark::BenchmarkReporter {
public:
    bool ReportContext(const Context&) override { return true; }

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.error_occurred) {
                GetErrorStream() << run.error_message << '\n';
            } else {
                m_seconds = run.real_accumulated_time / static_cast<double>(run.iterations);
            }
        }
    }

    double seconds() const { return m_seconds; }

private:
    double m_seconds = UNMEASURED;
};

double seconds_per_iteration(const BENCHMARK_BODY& body) {
    benchmark::ClearRegisteredBenchmarks();
    benchmark::RegisterBenchmark("case", body)->UseRealTime()->MinTime(0.1);
    TIME_COLLECTOR collector;
    benchmark::RunSpecifiedBenchmarks(&collector);
    return collector.seconds();
}

std::string with_unit(double value, std::string_view unit) {
    std::ostringstream text;
    text.precision(4);
    text << value << ' ' << unit;
    return text.str();
}

std::string time_text(double seconds) {
    for (const char* unit : {"s", "ms", "us"}) {
        if (seconds >= 1) {
            return with_unit(seconds, unit);
        }
        seconds *= 1000;
    }
    return with_unit(seconds, "ns");
}

// The sides take turns, so that a busy spell of the machine does not fall on one of them alone.
MEASUREMENT compare(const BENCHMARK_BODY& ours, const std::vector<BENCHMARK_BODY>& baselines) {
    double our_time = UNMEASURED;
    double baseline_time = UNMEASURED;
    for (int round = 0; round < ROUNDS; ++round) {
        our_time = std::min(our_time, seconds_per_iteration(ours));
        for (const BENCHMARK_BODY& baseline : baselines) {
            baseline_time = std::min(baseline_time, seconds_per_iteration(baseline));
        }
    }
    const double ratio = std::isinf(baseline_time) ? UNMEASURED : our_time / baseline_time;
    return {time_text(our_time), time_text(baseline_time), ratio};
}

}  // namespace

RATIO_CASE::RATIO_CASE(std::string name, double target, BENCHMARK_BODY ours, BENCHMARK_BODY baseline)
    : RATIO_CASE(std::move(name), target, std::move(ours), std::vector{std::move(baseline)}) {}

RATIO_CASE::RATIO_CASE(std::string name, double target, BENCHMARK_BODY ours, std::vector<BENCHMARK_BODY> baselines) {
    cases().push_back({std::move(name), target, [=] { return compare(ours, baselines); }});
}

LIMIT_CASE::LIMIT_CASE(std::string name, double limit, std::string unit, std::function<double()> measure) {
    const auto measure_once = [=] {
        const double value = measure();
        return MEASUREMENT{with_unit(value, unit), "-", value};
    };
    cases().push_back({std::move(name), limit, measure_once});
}

}  // namespace brenvox_testing

// Usage: <library>_bench [part of a case's name]. Prints a row a case; exits with 1 when one misses its target.
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    std::string library = argv[0];
    library = library.substr(0, library.rfind("_bench")).substr(library.rfind('/') + 1);

    bool all_met = true;
    for (const auto& [name, target, measure] : brenvox_testing::cases()) {
        if (argc > 1 && name.find(argv[1]) == std::string::npos) {
            continue;
        }
        const auto [ours, baseline, value] = measure();
        const bool met = value <= target;
        std::printf("%-12s %-60s %11s %11s %8.3g %8.3g  %s\n", library.c_str(), name.c_str(), ours.c_str(),
                    baseline.c_str(), value, target, met ? "ok" : "SHORT");
        std::fflush(stdout);
        all_met = all_met && met;
    }
    return all_met ? 0 : 1;
}
