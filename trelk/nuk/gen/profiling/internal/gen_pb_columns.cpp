#include "trelk/nuk/gen/profiling/internal/gen_pb_columns.h"

#include <fmt/format.h>
#include <algorithm>
#include <span>
#include <string_view>

#include "trelk/nuk/gen/profiling/internal/gen_pb_impl.h"
#include "trelk/nuk/gen/profiling/internal/gen_pb_settings.h"

namespace GEN_PB {
namespace {

struct GEN_PB_COLUMN {
    double (*getter)(const GEN_PB_IMPL& bin);
    size_t width;
    int precision;
    std::string_view title;
};

// Whole numbers get one more place, and no column is narrower than its title.
constexpr GEN_PB_COLUMN format_column(GEN_PB_COLUMN column) {
    column.width = std::max(column.width + (column.precision == 0 ? 1 : 0), column.title.size());
    return column;
}

constexpr GEN_PB_COLUMN count_column(std::string_view title, double (*getter)(const GEN_PB_IMPL&)) {
    return format_column({.getter = getter, .width = 5, .precision = 0, .title = title});
}

template <GEN_PB_MEASURE GEN_PB_MEASURES::*MEASURE, double (*CONVERT)(int64_t) = bytes_to_mib>
constexpr GEN_PB_COLUMN measure_column(std::string_view title) {
    const auto getter = [](const GEN_PB_IMPL& bin) { return CONVERT((bin.m_inclusive.*MEASURE).value); };
    return format_column({.getter = getter, .width = 10, .precision = 2, .title = title});
}

double count_of(const GEN_PB_IMPL& bin) {
    return bin.m_count;
}

double clock_errors_of(const GEN_PB_IMPL& bin) {
    return bin.m_inclusive.wc.failures + bin.m_inclusive.cpu.failures;
}

constexpr GEN_PB_COLUMN COUNT = count_column("count", count_of);
constexpr GEN_PB_COLUMN CPU = measure_column<&GEN_PB_MEASURES::cpu, nanoseconds_to_seconds>("cpu time (s)");
constexpr GEN_PB_COLUMN WC = measure_column<&GEN_PB_MEASURES::wc, ticks_to_seconds>("wc time (s)");
constexpr GEN_PB_COLUMN CLOCK_ERRORS = count_column("clock errors", clock_errors_of);
constexpr GEN_PB_COLUMN WC_EST = measure_column<&GEN_PB_MEASURES::wc_est, nanoseconds_to_seconds>("wc est time (s)");

constexpr GEN_PB_COLUMN s_columns[] = {
    COUNT,
    CPU,
    WC,
    CLOCK_ERRORS,
    WC_EST,
    measure_column<&GEN_PB_MEASURES::start_mem>("start mem (MiB)"),
    measure_column<&GEN_PB_MEASURES::end_mem>("end mem (MiB)"),
    measure_column<&GEN_PB_MEASURES::peak_mem>("peak mem (MiB)"),
};

constexpr GEN_PB_COLUMN s_tcmalloc_columns[] = {
    COUNT,
    CPU,
    WC,
    CLOCK_ERRORS,
    WC_EST,
    measure_column<&GEN_PB_MEASURES::heap_size>("total heap mem (MiB)"),
    measure_column<&GEN_PB_MEASURES::allocated>("allocated mem (MiB)"),
    measure_column<&GEN_PB_MEASURES::free_list>("free list mem (MiB)"),
    measure_column<&GEN_PB_MEASURES::unmapped>("unmapped mem (MiB)"),
};

std::span<const GEN_PB_COLUMN> active_columns() {
    if (s_tcmalloc_stats) {
        return s_tcmalloc_columns;
    }
    return s_columns;
}

}  // namespace

std::string format_titles(char separator) {
    std::string cells;
    for (const GEN_PB_COLUMN& column : active_columns()) {
        cells += fmt::format("{:>{}}{}", column.title, column.width, separator);
    }
    return cells;
}

std::string format_figures(const GEN_PB_IMPL& bin, char separator) {
    std::string cells;
    for (const GEN_PB_COLUMN& column : active_columns()) {
        cells += fmt::format("{:{}.{}f}{}", column.getter(bin), column.width, column.precision, separator);
    }
    return cells;
}

}  // namespace GEN_PB
