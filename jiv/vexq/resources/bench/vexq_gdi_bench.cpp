#include <QApplication>
#include <memory>
#include <unordered_map>

#include "jiv/vexq/resources/vexq_gdi.h"
#include "jiv/vexq/resources/vexq_gdi_manager.h"
#include "testing/benchmark.h"

namespace {

constexpr int BASIC_PENS = 16;

template <typename LOOK_UP>
void look_up_pens(benchmark::State& state, LOOK_UP look_up) {
    for (auto _ : state) {
        for (int number = 1; number <= BASIC_PENS; ++number) {
            benchmark::DoNotOptimize(look_up(number)->width());
        }
    }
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
