#include <QGuiApplication>
#include <QMap>
#include <algorithm>
#include <charconv>
#include <chrono>
#include <iostream>
#include <limits>
#include <stdexcept>
#include <string>

#include "jiv/vexq/icons/vexq_icons.h"
#include "testing/benchmark.h"
#include "testing/child_process.h"

namespace {

using namespace brenvox_testing;

constexpr int RUNS = 9;
constexpr int LOOKUP_ROUNDS = 2000;

template <class BODY>
double seconds_of(const BODY& body) {
    const auto start = std::chrono::steady_clock::now();
    body();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The catalogue is built once in a process, so every run needs a new one.
double in_fresh_process(double (*measure)()) {
    const auto body = [measure] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        int argc = 0;
        const QGuiApplication application(argc, nullptr);
        try {
            std::cout << measure() << std::endl;
        } catch (const std::exception& failure) {
            std::cout << failure.what() << std::endl;
        }
    };
    const std::string out = run_forked(body).out;
    double seconds = 0;
    if (std::from_chars(out.data(), out.data() + out.size(), seconds).ec != std::errc()) {
        throw std::runtime_error(out.empty() ? "the measuring process said nothing" : out);
    }
    return seconds;
}

void check_icon(const QIcon& icon) {
    if (icon.isNull()) {
        throw std::runtime_error("wrong result: an icon without a picture");
    }
}

double ratio_of(double (*ours)(), double (*baseline)()) {
    double best_ours = std::numeric_limits<double>::max();
    double best_baseline = best_ours;
    for (int run = 0; run < RUNS; ++run) {
        best_ours = std::min(best_ours, in_fresh_process(ours));
        best_baseline = std::min(best_baseline, in_fresh_process(baseline));
    }
    return best_ours / best_baseline;
}

double first_call() {
    QIcon icon;
    const double seconds = seconds_of([&] { icon = vexq_get_icon(VEXQ_CUT_ICON); });
    check_icon(icon);
    return seconds;
}

double adding_every_file() {
    QStringList paths;
    for (int value = 1; value <= VEXQ_ICON_COUNT; ++value) {
        paths += vexq_get_icon_file_names(static_cast<VEXQ_ICON_ENUM>(value));
    }
    std::vector<QIcon> icons(paths.size());
    const double seconds = seconds_of([&] {
        for (int index = 0; index < paths.size(); ++index) {
            icons[index].addFile(paths[index]);
        }
    });
    std::ranges::for_each(icons, check_icon);
    return seconds;
}

// Afterwards every icon looked up must have its picture.
template <class LOOK_UP>
double seconds_of_lookups(const LOOK_UP& look_up) {
    const double seconds = seconds_of([&] {
        for (int count = 0; count < LOOKUP_ROUNDS * VEXQ_ICON_COUNT; ++count) {
            benchmark::DoNotOptimize(look_up(static_cast<VEXQ_ICON_ENUM>(count % VEXQ_ICON_COUNT + 1)));
        }
    });
    for (int value = 1; value <= VEXQ_ICON_COUNT; ++value) {
        check_icon(look_up(static_cast<VEXQ_ICON_ENUM>(value)));
    }
    return seconds;
}

double later_calls() {
    first_call();
    return seconds_of_lookups(vexq_get_icon);
}

double map_lookups() {
    QMap<int, QIcon> icons;
    for (int value = 1; value <= VEXQ_ICON_COUNT; ++value) {
        icons[value] = vexq_get_icon(static_cast<VEXQ_ICON_ENUM>(value));
    }
    return seconds_of_lookups([&](int value) { return icons.value(value); });
}

const LIMIT_CASE first("first icon against adding every file", 1.2, "times",
                       [] { return ratio_of(first_call, adding_every_file); });
const LIMIT_CASE later("later icons against a map look-up", 1.5, "times",
                       [] { return ratio_of(later_calls, map_lookups); });

}  // namespace
