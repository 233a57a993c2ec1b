#include "testing/benchmark.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <fstream>
#include <limits>
#include <optional>
#include <sstream>
#include <stdexcept>

namespace brenvox_testing {
namespace {

constexpr int ROUNDS = 5;
constexpr double UNMEASURED = std::numeric_limits<double>::infinity();

// What a case reports: the figures are medians over the rounds; low and high are the extremes of the value.
struct MEASUREMENT {
    std::string ours;
    std::string baseline;
    double value = UNMEASURED;
    double low = UNMEASURED;
    double high = UNMEASURED;
    std::string failure;  // empty when every round succeeded
};

MEASUREMENT failed_measurement(std::string why) {
    MEASUREMENT measurement;
    measurement.failure = std::move(why);
    return measurement;
}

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
                m_failure = run.error_message.empty() ? "a round failed" : run.error_message;
            } else if (run.iterations > 0) {
                m_seconds = run.real_accumulated_time / static_cast<double>(run.iterations);
            }
        }
    }

    // Empty when the round ran and was timed.
    std::optional<std::string> failure() const {
        if (!m_failure.empty()) {
            return m_failure;
        }
        if (std::isinf(m_seconds)) {
            return "the round was not timed";
        }
        return std::nullopt;
    }

    double seconds() const { return m_seconds; }

private:
    double m_seconds = UNMEASURED;
    std::string m_failure;
};

// The time of one iteration, or the reason why the round failed.
struct ROUND {
    double seconds = UNMEASURED;
    std::optional<std::string> failure;
};

ROUND run_round(const BENCHMARK_BODY& body, ROUND_START start) {
    if (start == ROUND_START::CACHE_WRITTEN_BACK) {
        sync();
    }
    benchmark::ClearRegisteredBenchmarks();
    benchmark::RegisterBenchmark("case", body)->UseRealTime()->MinTime(0.1);
    TIME_COLLECTOR collector;
    benchmark::RunSpecifiedBenchmarks(&collector);
    return {collector.seconds(), collector.failure()};
}

double median(std::vector<double> values) {
    std::ranges::sort(values);
    const size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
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

// The sides take turns going first, so that neither always finds the caches warm or the machine in a busy spell.
MEASUREMENT compare(const BENCHMARK_BODY& ours, const std::vector<BENCHMARK_BODY>& baselines, ROUND_START start) {
    std::vector<double> our_times;
    std::vector<double> baseline_times;
    std::vector<double> ratios;
    for (int round = 0; round < ROUNDS; ++round) {
        std::optional<ROUND> our_round;
        double fastest_baseline = UNMEASURED;
        const auto run_ours = [&] { our_round = run_round(ours, start); };
        const auto run_baselines = [&] {
            for (const BENCHMARK_BODY& baseline : baselines) {
                const ROUND baseline_round = run_round(baseline, start);
                if (baseline_round.failure) {
                    throw std::runtime_error("baseline: " + *baseline_round.failure);
                }
                fastest_baseline = std::min(fastest_baseline, baseline_round.seconds);
            }
        };
        try {
            if (round % 2 == 0) {
                run_ours();
                run_baselines();
            } else {
                run_baselines();
                run_ours();
            }
        } catch (const std::exception& failure) {
            return failed_measurement(failure.what());
        }
        if (our_round->failure) {
            return failed_measurement("ours: " + *our_round->failure);
        }
        our_times.push_back(our_round->seconds);
        baseline_times.push_back(fastest_baseline);
        ratios.push_back(our_round->seconds / fastest_baseline);
    }
    return {time_text(median(our_times)),      time_text(median(baseline_times)), median(ratios),
            *std::ranges::min_element(ratios), *std::ranges::max_element(ratios), {}};
}

std::string spread_text(double low, double high) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3g-%.3g", low, high);
    return text;
}

}  // namespace

bool benchmark_check(benchmark::State& state, bool condition, std::string_view what) {
    if (!condition && !state.error_occurred()) {
        state.SkipWithError(("wrong result: " + std::string(what)).c_str());
    }
    return condition;
}

bool files_have_same_content(const std::string& one, const std::string& other) {
    std::ifstream first(one, std::ios::binary);
    std::ifstream second(other, std::ios::binary);
    std::vector<char> first_piece(1 << 20);
    std::vector<char> second_piece(first_piece.size());
    while (first && second) {
        first.read(first_piece.data(), static_cast<std::streamsize>(first_piece.size()));
        second.read(second_piece.data(), static_cast<std::streamsize>(second_piece.size()));
        if (first.gcount() != second.gcount() ||
            !std::equal(first_piece.begin(), first_piece.begin() + first.gcount(), second_piece.begin())) {
            return false;
        }
    }
    return first.eof() && second.eof();
}

RATIO_CASE::RATIO_CASE(std::string name, double target, BENCHMARK_BODY ours, BENCHMARK_BODY baseline, ROUND_START start)
    : RATIO_CASE(std::move(name), target, std::move(ours), std::vector{std::move(baseline)}, start) {}

RATIO_CASE::RATIO_CASE(std::string name, double target, BENCHMARK_BODY ours, std::vector<BENCHMARK_BODY> baselines,
                       ROUND_START start) {
    cases().push_back({std::move(name), target, [=] { return compare(ours, baselines, start); }});
}

OWN_RATIO_CASE::OWN_RATIO_CASE(std::string name, std::string reference, double target, BENCHMARK_BODY ours,
                               BENCHMARK_BODY ours_for_reference, ROUND_START start) {
    const std::vector<BENCHMARK_BODY> references{std::move(ours_for_reference)};
    cases().push_back({name + " / ours " + reference, target, [=] { return compare(ours, references, start); }});
}

LIMIT_CASE::LIMIT_CASE(std::string name, double limit, std::string unit, std::function<double()> measure) {
    const auto measure_in_rounds = [=]() -> MEASUREMENT {
        std::vector<double> values;
        try {
            for (int round = 0; round < ROUNDS; ++round) {
                values.push_back(measure());
            }
        } catch (const std::exception& failure) {
            return failed_measurement(failure.what());
        }
        const double middle = median(values);
        return {with_unit(middle, unit),           "-", middle, *std::ranges::min_element(values),
                *std::ranges::max_element(values), {}};
    };
    cases().push_back({std::move(name), limit, measure_in_rounds});
}

}  // namespace brenvox_testing

// Usage: <library>_bench [--markdown] [part of a case's name]. Prints a row a case, as aligned columns or as the rows
// of a Markdown table; exits with 1 when a case misses its target or fails.
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    std::string library = argv[0];
    library = library.substr(0, library.rfind("_bench")).substr(library.rfind('/') + 1);
    const bool markdown = argc > 1 && std::string_view(argv[1]) == "--markdown";
    const char* filter = argc > (markdown ? 2 : 1) ? argv[markdown ? 2 : 1] : nullptr;

    bool all_met = true;
    for (const auto& [name, target, measure] : brenvox_testing::cases()) {
        if (filter != nullptr && name.find(filter) == std::string::npos) {
            continue;
        }
        const brenvox_testing::MEASUREMENT row = measure();
        const bool failed = !row.failure.empty();
        const bool met = !failed && row.value <= target;
        char ratio[32] = "-";
        if (!failed) {
            std::snprintf(ratio, sizeof ratio, "%.3g", row.value);
        }
        const std::string spread = failed ? "-" : brenvox_testing::spread_text(row.low, row.high);
        const std::string verdict = failed ? "FAILED: " + row.failure : met ? "ok" : "SHORT";
        const char* format =
            markdown ? "| %s | %s | %s | %s | %s | %s | %.3g | %s |\n" : "%-14s %-64s %11s %11s %8s %13s %8.3g  %s\n";
        std::printf(format, library.c_str(), name.c_str(), failed ? "-" : row.ours.c_str(),
                    failed ? "-" : row.baseline.c_str(), ratio, spread.c_str(), target, verdict.c_str());
        std::fflush(stdout);
        all_met = all_met && met;
    }
    return all_met ? 0 : 1;
}
