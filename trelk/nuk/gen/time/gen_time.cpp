#include "trelk/nuk/gen/time/gen_time.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <functional>

#include "trelk/nuk/gen/internal/gen_check.h"
#include "trelk/nuk/gen/time/internal/gen_cpu_time.h"
#include "trelk/nuk/gen/time/internal/gen_seconds.h"

namespace {

using std::chrono::steady_clock;
using std::chrono::system_clock;

constexpr std::array<GEN_TIME_UNIT_DATA, 5> TIME_UNITS = {{
    {GEN_TIME_UNIT::SECOND, "s", "second", 0},
    {GEN_TIME_UNIT::MILLISECOND, "ms", "millisecond", -3},
    {GEN_TIME_UNIT::MICROSECOND, "us", "microsecond", -6},
    {GEN_TIME_UNIT::NANOSECOND, "ns", "nanosecond", -9},
    {GEN_TIME_UNIT::PICOSECOND, "ps", "picosecond", -12},
}};

constexpr std::array<GEN_TIME_FREQ_DATA, 4> FREQUENCY_UNITS = {{
    {GEN_TIME_FREQ::HERTZ, "Hz", "hertz", 0},
    {GEN_TIME_FREQ::KILOHERTZ, "kHz", "kilohertz", 3},
    {GEN_TIME_FREQ::MEGAHERTZ, "MHz", "megahertz", 6},
    {GEN_TIME_FREQ::GIGAHERTZ, "GHz", "gigahertz", 9},
}};

std::atomic<bool> s_count_child_processes = true;

template <typename UNIT, typename CLOCK>
int64_t reading_of() {
    return std::chrono::floor<UNIT>(CLOCK::now().time_since_epoch()).count();
}

template <typename ROW, size_t COUNT>
int index_in(const std::array<ROW, COUNT>& table, int32_t unit, const char* error_text) {
    const auto row = std::ranges::find(table, unit, &ROW::m_enum);
    GEN_CHECK_TEXT(row != table.end(), error_text);
    return static_cast<int>(row - table.begin());
}

template <typename TABLE, typename COLUMN, typename ITEM>
int append_column(const TABLE& table, COLUMN column, std::list<ITEM>* list) {
    GEN_CHECK(list != nullptr);
    for (const auto& row : table) {
        list->emplace_back(std::invoke(column, row));
    }
    return static_cast<int>(table.size());
}

}  // namespace

uint64_t gen_get_usec_wallclock() {
    return static_cast<uint64_t>(reading_of<std::chrono::microseconds, steady_clock>());
}

double gen_get_sec_wallclock() {
    return gen_usec_to_seconds(gen_get_usec_wallclock());
}

uint64_t gen_get_hires_ticks() {
    return static_cast<uint64_t>(reading_of<std::chrono::nanoseconds, steady_clock>());
}

uint64_t gen_get_hires_tick_frequency() {
    return std::nano::den;
}

void gen_get_usec_user_and_kernel(uint64_t* user, uint64_t* kernel) {
    GEN_CHECK(user != 0);
    GEN_CHECK(kernel != 0);
    const GEN_CPU_TIME own = gen_own_cpu_time();
    const GEN_CPU_TIME children = s_count_child_processes ? gen_children_cpu_time() : GEN_CPU_TIME();
    *user = own.m_user_usec + children.m_user_usec;
    *kernel = own.m_kernel_usec + children.m_kernel_usec;
}

uint64_t gen_get_usec_cpu() {
    uint64_t user = 0;
    uint64_t kernel = 0;
    gen_get_usec_user_and_kernel(&user, &kernel);
    return user + kernel;
}

double gen_get_sec_cpu() {
    return gen_usec_to_seconds(gen_get_usec_cpu());
}

uint32_t gen_get_tick_count() {
    constexpr uint64_t USEC_PER_MILLISECOND = 1000;
    return static_cast<uint32_t>(gen_get_usec_cpu() / USEC_PER_MILLISECOND);
}

void gen_disable_windows_cpu_time_hack() {
    s_count_child_processes = false;
}

int64_t gen_get_current_time_seconds() {
    return reading_of<std::chrono::seconds, system_clock>();
}

int64_t gen_get_current_time_milliseconds() {
    return reading_of<std::chrono::milliseconds, system_clock>();
}

std::string GEN_TIME_UNIT::get_short_name(UNIT_ENUM unit) {
    return TIME_UNITS[get_list_index(unit)].m_short_name;
}

std::string GEN_TIME_UNIT::get_long_name(UNIT_ENUM unit) {
    return TIME_UNITS[get_list_index(unit)].m_long_name;
}

int GEN_TIME_UNIT::get_magnitude(UNIT_ENUM unit) {
    return TIME_UNITS[get_list_index(unit)].m_magnitude;
}

int GEN_TIME_UNIT::get_entire_list(std::list<GEN_TIME_UNIT_DATA>* list) {
    return append_column(TIME_UNITS, std::identity(), list);
}

int GEN_TIME_UNIT::get_short_name_list(std::list<std::string>* list) {
    return append_column(TIME_UNITS, &GEN_TIME_UNIT_DATA::m_short_name, list);
}

int GEN_TIME_UNIT::get_long_name_list(std::list<std::string>* list) {
    return append_column(TIME_UNITS, &GEN_TIME_UNIT_DATA::m_long_name, list);
}

int GEN_TIME_UNIT::get_list_index(UNIT_ENUM unit) {
    return index_in(TIME_UNITS, unit, "Could not find index for time unit enum.");
}

std::string GEN_TIME_FREQ::get_short_name(FREQ_ENUM unit) {
    return FREQUENCY_UNITS[get_list_index(unit)].m_short_name;
}

std::string GEN_TIME_FREQ::get_long_name(FREQ_ENUM unit) {
    return FREQUENCY_UNITS[get_list_index(unit)].m_long_name;
}

int GEN_TIME_FREQ::get_magnitude(FREQ_ENUM unit) {
    return FREQUENCY_UNITS[get_list_index(unit)].m_magnitude;
}

int GEN_TIME_FREQ::get_entire_list(std::list<GEN_TIME_FREQ_DATA>* list) {
    return append_column(FREQUENCY_UNITS, std::identity(), list);
}

int GEN_TIME_FREQ::get_short_name_list(std::list<std::string>* list) {
    return append_column(FREQUENCY_UNITS, &GEN_TIME_FREQ_DATA::m_short_name, list);
}

int GEN_TIME_FREQ::get_long_name_list(std::list<std::string>* list) {
    return append_column(FREQUENCY_UNITS, &GEN_TIME_FREQ_DATA::m_long_name, list);
}

int GEN_TIME_FREQ::get_list_index(FREQ_ENUM unit) {
    return index_in(FREQUENCY_UNITS, unit, "Could not find index for time freq enum.");
}
