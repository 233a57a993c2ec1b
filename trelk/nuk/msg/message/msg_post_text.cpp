// The types of a message and the texts under which it is shown.
#include <fmt/chrono.h>
#include <fmt/format.h>

#include <array>
#include <chrono>

#include "trelk/nuk/cfg_ini/cfg_ini_reader.h"
#include "trelk/nuk/gen/time/gen_time.h"
#include "trelk/nuk/gen/time/gen_time_text.h"
#include "trelk/nuk/msg/internal/msg_check.h"
#include "trelk/nuk/msg/message/internal/msg_text_location.h"
#include "trelk/nuk/msg/message/msg_post.h"
#include "trelk/nuk/msg/report/msg_report.h"
#include "trelk/nuk/tst/tst_main.h"

namespace {

constexpr std::array TYPE_STRINGS = {"Error", "Info", "Warning", "Debug", "Extra Info", "Critical Warning", ""};
constexpr std::array TYPE_ABBREVIATIONS = {"E", "I", "W", "D", "EI", "CW"};

// The severity level of an Extra Info or a Critical Warning.
constexpr int SPECIAL_LEVEL = 1;

constexpr int64_t MILLISECONDS_PER_SECOND = 1000;

enum SEVERITY_RANK { UNRANKED = -1, RANK_ERROR, RANK_CRITICAL_WARNING, RANK_WARNING, RANK_INFO, RANK_DEBUG };

struct PREFIX_SETTINGS {
    bool debug_level = cfg_is_on("msg_add_level_to_debug_msg");
    bool timestamp = cfg_is_on("msg_add_timestamp");
    bool relative_timestamp = cfg_is_on("msg_add_relative_timestamp");
    bool precise_timestamp = cfg_is_on("msg_add_precise_timestamp");
    bool source = cfg_is_on("msg_with_source");
    int64_t start_seconds = gen_get_current_time_seconds();
};

// "2023-11-22T09:30:05.250000Z", without the fraction when it is zero.
std::string precise_time_now() {
    using namespace std::chrono;
    const auto now = floor<microseconds>(system_clock::now());
    const auto whole_seconds = floor<seconds>(now);
    std::string text = fmt::format("{:%Y-%m-%dT%H:%M:%S}", fmt::gmtime(system_clock::to_time_t(whole_seconds)));
    if (now != whole_seconds) {
        text += fmt::format(".{:06}", (now - whole_seconds).count());
    }
    return text + 'Z';
}

std::string time_prefix(const PREFIX_SETTINGS& settings, int64_t timestamp) {
    if (settings.precise_timestamp) {
        return precise_time_now() + ' ';
    }
    if (settings.timestamp && timestamp != 0) {
        return gen_get_iso_style_date_and_time(timestamp / MILLISECONDS_PER_SECOND) + ' ';
    }
    if (settings.relative_timestamp && timestamp != 0) {
        const auto elapsed = static_cast<double>(gen_get_current_time_seconds() - settings.start_seconds);
        return gen_format_elapsed_sec(elapsed) + ' ';
    }
    return {};
}

void append_in_parentheses(std::string& text, std::string_view label, int64_t number) {
    const fmt::format_int digits(number);
    text.append(" (").append(label).append(digits.data(), digits.size()).push_back(')');
}

}  // namespace

const char* msg_get_type_string(MSG_POST_TYPE real_type) {
    MSG_CHECK_TEXT(static_cast<size_t>(real_type) < TYPE_STRINGS.size(), "real_type <= MSG_TYPE_INVALID");
    return TYPE_STRINGS[real_type];
}

MSG_POST_TYPE MSG_POST::get_real_type() const {
    const MSG_POST_TYPE type = get_type();
    if (get_severity_level() != SPECIAL_LEVEL) {
        return type;
    }
    return type == MSG_TYPE_INFO ? MSG_TYPE_EXTRA_INFO : type == MSG_TYPE_WARNING ? MSG_TYPE_CRITICAL_WARNING : type;
}

const char* MSG_POST::get_type_string() const {
    return msg_get_type_string(get_real_type());
}

const char* MSG_POST::get_abbreviated_type_string() const {
    const auto index = static_cast<size_t>(get_real_type());
    MSG_CHECK_TEXT(index < TYPE_ABBREVIATIONS.size(), "Unsupported real message type!");
    return TYPE_ABBREVIATIONS[index];
}

int MSG_POST::get_severity_level_by_type() const {
    switch (get_type()) {
        case MSG_TYPE_ERROR:
            return RANK_ERROR;
        case MSG_TYPE_WARNING:
            return get_severity_level() == SPECIAL_LEVEL ? RANK_CRITICAL_WARNING : RANK_WARNING;
        case MSG_TYPE_INFO:
            return RANK_INFO;
        case MSG_TYPE_DEBUG:
            return RANK_DEBUG;
        default:
            return UNRANKED;
    }
}

bool MSG_POST::suppressible() const {
    switch (get_type()) {
        case MSG_TYPE_ERROR:
        case MSG_TYPE_DEBUG:
            return false;
        case MSG_TYPE_INFO:
            return get_severity_level() >= 0 && get_severity_level() <= SPECIAL_LEVEL;
        default:
            return true;
    }
}

std::string MSG_POST::get_prefix_text() const {
    static const PREFIX_SETTINGS settings;

    std::string prefix = settings.source ? '(' + get_source() + ") " : std::string();
    prefix += time_prefix(settings, m_timestamp);
    prefix += get_type_string();
    if (settings.debug_level && get_real_type() == MSG_TYPE_DEBUG) {
        append_in_parentheses(prefix, "", get_severity_level());
    }

    // Ids would make the results of regression tests differ from run to run and from release to release.
    if (settings.source || !tst_is_regtest_mode()) {
        MSG_REPORT* report = get_active_report();
        if (has_source_id() && report->is_source_id_reporting_enabled()) {
            append_in_parentheses(prefix, "P", m_source_id);
        }
        if (has_id() && report->is_msg_id_reporting_enabled()) {
            append_in_parentheses(prefix, "", static_cast<int>(get_id()));
        }
    }
    prefix += ": ";
    return prefix;
}

std::string MSG_POST::get_msg_text_with_prefix() const {
    return get_prefix_text() + get_msg_text();
}

std::string MSG_POST::get_msg_text_with_loc() const {
    for (const MSG_LOCATION* location : m_loc_list) {
        if (const MSG_TEXT_LOCATION_SCHEMA* text = msg_text_schema_of(*location)) {
            return fmt::format("{}{} File: {} Line: {}", get_prefix_text(), get_msg_text(),
                               text->get_source().get_string(), text->get_line());
        }
    }
    return get_msg_text_with_prefix();
}

void MSG_POST::change_type(MSG_POST_TYPE type, const char* verb) {
    m_full_text = fmt::format("{} from {}: {}", verb, get_type_string(), m_full_text);
    set_type(type);
}

void MSG_POST::promote_critical_warnings_to_errors() {
    if (get_real_type() == MSG_TYPE_CRITICAL_WARNING) {
        change_type(MSG_TYPE_ERROR, "promoted");
    }
    for (MSG_POST* sub_msg : m_msg_list) {
        sub_msg->promote_critical_warnings_to_errors();
    }
}

void MSG_POST::promote_warnings_to_errors() {
    if (const MSG_POST_TYPE type = get_real_type(); type == MSG_TYPE_WARNING || type == MSG_TYPE_CRITICAL_WARNING) {
        change_type(MSG_TYPE_ERROR, "promoted");
    }
    for (MSG_POST* sub_msg : m_msg_list) {
        sub_msg->promote_warnings_to_errors();
    }
}

void MSG_POST::demote_errors_to_warnings() {
    if (get_real_type() == MSG_TYPE_ERROR) {
        change_type(MSG_TYPE_WARNING, "demoted");
    }
    for (MSG_POST* sub_msg : m_msg_list) {
        sub_msg->demote_errors_to_warnings();
    }
}
