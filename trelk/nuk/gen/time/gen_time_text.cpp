#include "trelk/nuk/gen/time/gen_time_text.h"

#include <fmt/core.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>

#include "trelk/nuk/gen/text/gen_localization.h"
#include "trelk/nuk/gen/time/gen_time.h"

namespace {

constexpr size_t TEXT_CAPACITY = 250;

std::string formatted(int64_t seconds, const char* format) {
    std::string text;
    gen_format_date_and_time(seconds, &text, format);
    return text;
}

}  // namespace

bool gen_format_date_and_time(int64_t seconds, std::string* out, const char* format) {
    const std::time_t time = seconds;
    std::tm local{};
    if (localtime_r(&time, &local) == nullptr) {
        return false;
    }
    char text[TEXT_CAPACITY];
    const size_t length = gen_local_strftime(text, sizeof text, format, &local);
    if (length != 0 && out != nullptr) {
        out->assign(text, length);
    }
    return length != 0;
}

bool gen_format_current_date_and_time(std::string* out, const char* format) {
    return gen_format_date_and_time(gen_get_current_time_seconds(), out, format);
}

std::string gen_get_date_and_time(int64_t seconds) {
    return formatted(seconds, "%a %b %d %H:%M:%S %Y");
}

std::string gen_get_current_date_and_time() {
    return gen_get_date_and_time(gen_get_current_time_seconds());
}

std::string gen_get_current_time() {
    return formatted(gen_get_current_time_seconds(), "%H:%M:%S");
}

std::string gen_get_iso_style_date_and_time(int64_t seconds) {
    return formatted(seconds, "%Y-%m-%d %H:%M:%S");
}

std::string gen_get_formatted_time_from_milliseconds(int64_t milliseconds) {
    // Rounding down keeps the fraction positive before 1970 too.
    constexpr int64_t PER_SECOND = std::milli::den;
    const int64_t fraction = (milliseconds % PER_SECOND + PER_SECOND) % PER_SECOND;
    const int64_t seconds = std::chrono::floor<std::chrono::seconds>(std::chrono::milliseconds(milliseconds)).count();
    return formatted(seconds, fmt::format("%a %b %d %H:%M:%S.{:03} %Y", fraction).c_str());
}

std::string gen_format_elapsed_time(const int64_t& seconds) {
    constexpr uint64_t MINUTE = 60;
    constexpr uint64_t HOUR = 60 * MINUTE;
    constexpr uint64_t DAY = 24 * HOUR;

    const uint64_t length = seconds < 0 ? -static_cast<uint64_t>(seconds) : static_cast<uint64_t>(seconds);
    const std::string days = length >= DAY ? fmt::format("{}:", length / DAY) : "";
    return fmt::format("{}{}{:02}:{:02}:{:02}", seconds < 0 ? "-" : "", days, length % DAY / HOUR,
                       length % HOUR / MINUTE, length % MINUTE);
}

std::string gen_format_elapsed_sec(const double& seconds) {
    constexpr double LONGEST = 9e18;  // still fits 64 bits
    const double bounded = std::isnan(seconds) ? 0 : std::clamp(seconds, -LONGEST, LONGEST);
    return gen_format_elapsed_time(static_cast<int64_t>(bounded));
}
