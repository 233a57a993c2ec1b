#include <QCheckBox>
#include <QDialog>
#include <QEvent>
#include <QGridLayout>
#include <algorithm>
#include <random>

#include "jiv/vexq/app/vexq_app.h"
#include "jiv/vexq/app/vexq_global.h"
#include "testing/benchmark.h"

using brenvox_testing::RATIO_CASE;

namespace {

void send_events(benchmark::State& state) {
    QWidget widget;
    QEvent event(QEvent::User);
    for (auto _ : state) {
        QApplication::sendEvent(&widget, &event);
    }
}

void show_check_boxes(benchmark::State& state) {
    for (auto _ : state) {
        QDialog dialog;
        auto* grid = new QGridLayout(&dialog);
        for (int index = 0; index < 2000; ++index) {
            grid->addWidget(new QCheckBox("x"), index / 50, index % 50);
        }
        dialog.show();
    }
}

template <auto IS_LESS>
void sort_numbers(benchmark::State& state) {
    std::mt19937 random(1);
    std::vector<QString> numbers(100000);
    std::ranges::generate(numbers, [&] { return QString::number(random() / 1000.0, 'f', 3); });
    for (auto _ : state) {
        std::vector<QString> sorted = numbers;
        std::ranges::sort(sorted, IS_LESS);
        benchmark::DoNotOptimize(sorted);
    }
}

bool by_string_cmp(const QString& a, const QString& b) {
    return vexq_string_cmp(a, b) < 0;
}

bool by_to_double(const QString& a, const QString& b) {
    return a.toDouble() < b.toDouble();
}

int argument_count = 1;
char program_name[] = "bench";
char* arguments[] = {program_name, nullptr};

template <auto BODY>
void under_plain_qt(benchmark::State& state) {
    const QApplication application(argument_count, arguments);
    BODY(state);
}

template <auto BODY>
void under_framework(benchmark::State& state) {
    VEXQ_APP application(argument_count, arguments);
    application.init_instance(argument_count, const_cast<const char**>(arguments));
    BODY(state);
    application.exit_instance();
}

const RATIO_CASE events("send an event", 1.5, under_framework<send_events>, under_plain_qt<send_events>);
const RATIO_CASE dialog("show 2,000 check boxes", 2, under_framework<show_check_boxes>,
                        under_plain_qt<show_check_boxes>);
const RATIO_CASE sorting("sort 100,000 numbers", 3, sort_numbers<by_string_cmp>, sort_numbers<by_to_double>);

}  // namespace
