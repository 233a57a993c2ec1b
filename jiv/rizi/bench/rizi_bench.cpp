#include <QSettings>

#include "jiv/rizi/rizi_registry_key.h"
#include "testing/benchmark.h"

namespace {

QString fill_settings_file() {
    RIZI_REGISTRY_KEY key(RIZI_REGISTRY_KEY::GENERAL);
    for (int i = key.childKeys().size(); i < 5000; ++i) {
        key.set_value(QString("Value_%1").arg(i), i);
    }
    return key.fileName();
}

void read_through_a_key(benchmark::State& state) {
    fill_settings_file();
    QVariant value;
    for (auto _ : state) {
        benchmark::DoNotOptimize(RIZI_REGISTRY_KEY(RIZI_REGISTRY_KEY::GENERAL).get_value("Value_2500", &value));
    }
    brenvox_testing::benchmark_check(state, value.toInt() == 2500, "the value read");
}

void read_through_qsettings(benchmark::State& state) {
    const QString file = fill_settings_file();
    QVariant value;
    for (auto _ : state) {
        value = QSettings(file, QSettings::IniFormat).value("23.4_veldan/General/Value_2500");
        benchmark::DoNotOptimize(value);
    }
    brenvox_testing::benchmark_check(state, value.toInt() == 2500, "the value read");
}

const brenvox_testing::RATIO_CASE one_value("open and read 1 of 5000 values / bare QSettings", 1.5, read_through_a_key,
                                            read_through_qsettings);

}  // namespace
