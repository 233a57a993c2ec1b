#include <QApplication>
#include <memory>
#include <unordered_map>
#include <vector>

#include "jiv/vexq/resources/vexq_gdi.h"
#include "jiv/vexq/resources/vexq_gdi_manager.h"
#include "testing/benchmark.h"

namespace {

constexpr int BASIC_PENS = 16;

// Each number must give a pen, and the same one every time.
template <typename LOOK_UP>
void look_up_pens(benchmark::State& state, LOOK_UP look_up) {
    std::vector<const QPen*> first;
    for (int number = 1; number <= BASIC_PENS; ++number) {
        first.push_back(look_up(number));
    }
    for (auto _ : state) {
        for (int number = 1; number <= BASIC_PENS; ++number) {
            benchmark::DoNotOptimize(look_up(number)->width());
        }
    }
    bool same = true;
    for (int number = 1; number <= BASIC_PENS; ++number) {
        same = first[number - 1] != nullptr && look_up(number) == first[number - 1] && same;
    }
    brenvox_testing::benchmark_check(state, same, "the same pen for each number");
}

void through_handles(benchmark::State& state) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int count = 0;
    const auto application = qApp == nullptr ? std::make_unique<QApplication>(count, nullptr) : nullptr;
    vexq_create_gdi_manager();
    look_up_pens(state, [](int number) { return VEXQ_PEN(static_cast<VEXQ_PEN_RESOURCE>(number)).get_pen(); });
}

void through_a_map(benchmark::State& state) {
    QPen pen;
    std::unordered_map<int, QPen*> pens;
    for (int number = 1; number <= VEXQ_TOOL_157_PEN; ++number) {
        pens[number] = &pen;
    }
    look_up_pens(state, [&](int number) { return pens.find(number)->second; });
}

const brenvox_testing::RATIO_CASE pen_handle("make a pen handle and read its pen", 3, through_handles, through_a_map);

}  // namespace
