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

// Counts the events of the user's kind that reach it.
class COUNTING_WIDGET : public QWidget {
public:
    bool event(QEvent* event) override {
        if (event->type() == QEvent::User) {
            ++user_events;
            return true;
        }
        return QWidget::event(event);
    }

    benchmark::IterationCount user_events = 0;
};

void send_events(benchmark::State& state) {
    COUNTING_WIDGET widget;
    QEvent event(QEvent::User);
    for (auto _ : state) {
        QApplication::sendEvent(&widget, &event);
    }
    brenvox_testing::benchmark_check(state, widget.user_events == state.iterations(), "every event delivered");
}

void show_check_boxes(benchmark::State& state) {
    bool shown = true;
    for (auto _ : state) {
        QDialog dialog;
        auto* grid = new QGridLayout(&dialog);
        for (int index = 0; index < 2000; ++index) {
            grid->addWidget(new QCheckBox("x"), index / 50, index % 50);
        }
        dialog.show();
        const QList<QCheckBox*> boxes = dialog.findChildren<QCheckBox*>();
        shown = boxes.size() == 2000 &&
                std::ranges::all_of(boxes, [](const QCheckBox* box) { return box->isVisible(); }) && shown;
    }
    brenvox_testing::benchmark_check(state, shown, "2,000 check boxes shown");
}

std::vector<QString> random_numbers() {
    std::mt19937 random(1);
    std::vector<QString> numbers(100000);
    std::ranges::generate(numbers, [&] { return QString::number(random() / 1000.0, 'f', 3); });
    return numbers;
}

template <auto SORT>
void sort_numbers(benchmark::State& state) {
    const std::vector<QString> numbers = random_numbers();
    std::vector<QString> sorted;
    for (auto _ : state) {
        sorted = SORT(numbers);
        benchmark::DoNotOptimize(sorted.data());
    }
    const auto value = [](const QString& text) { return text.toDouble(); };
    // The same texts, each as often as before, in the order of their values.
    std::vector<QString> given = numbers;
    std::vector<QString> taken = sorted;
    std::ranges::sort(given);
    std::ranges::sort(taken);
    brenvox_testing::benchmark_check(state, given == taken && std::ranges::is_sorted(sorted, {}, value),
                                     "the numbers in the order of their values");
}

std::vector<QString> by_the_library(const std::vector<QString>& numbers) {
    std::vector<QString> sorted = numbers;
    vexq_string_sort(sorted);
    return sorted;
}

// What one would write for a column that holds only numbers: read each once, sort the values, then the texts.
std::vector<QString> by_values_read_once(const std::vector<QString>& numbers) {
    std::vector<std::pair<double, size_t>> values(numbers.size());
    for (size_t position = 0; position < numbers.size(); ++position) {
        values[position] = {numbers[position].toDouble(), position};
    }
    std::ranges::sort(values);
    std::vector<QString> sorted;
    sorted.reserve(numbers.size());
    for (const auto& [value, position] : values) {
        sorted.push_back(numbers[position]);
    }
    return sorted;
}

int argument_count = 1;
char program_name[] = "bench";
char* arguments[] = {program_name, nullptr};

// Unless the environment names a platform, the application runs off screen, as in the other benchmarks of the library.
void choose_a_platform() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
}

template <auto BODY>
void under_plain_qt(benchmark::State& state) {
    choose_a_platform();
    const QApplication application(argument_count, arguments);
    BODY(state);
}

template <auto BODY>
void under_framework(benchmark::State& state) {
    choose_a_platform();
    VEXQ_APP application(argument_count, arguments);
    application.init_instance(argument_count, const_cast<const char**>(arguments));
    BODY(state);
    application.exit_instance();
}

const RATIO_CASE events("send an event", 1.5, under_framework<send_events>, under_plain_qt<send_events>);
const RATIO_CASE dialog("show 2,000 check boxes", 2, under_framework<show_check_boxes>,
                        under_plain_qt<show_check_boxes>);
const RATIO_CASE sorting("sort 100,000 numbers", 2, sort_numbers<by_the_library>, sort_numbers<by_values_read_once>);

}  // namespace
