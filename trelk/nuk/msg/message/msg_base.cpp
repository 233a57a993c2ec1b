#include "trelk/nuk/msg/message/msg_base.h"

#include <array>
#include <charconv>
#include <string_view>

#include "trelk/nuk/gen/text/gen_string.h"
#include "trelk/nuk/msg/internal/msg_check.h"
#include "trelk/nuk/msg/report/msg_report.h"

namespace {

constexpr char HELP_ID_SEPARATOR = '/';
constexpr size_t NOT_FOUND = std::string_view::npos;

const char* or_empty(const char* text) {
    return text != nullptr ? text : "";
}

// Calls `visit` with the position of each placeholder, a "%" before a digit from 1 to 9. A "%%" is a percent
// sign of the text, so what follows it is text too.
template <class VISIT>
void for_each_placeholder(std::string_view format, VISIT visit) {
    for (size_t at = format.find('%'); at != NOT_FOUND && at + 1 < format.size(); at = format.find('%', at + 1)) {
        if (format[at + 1] == '%') {
            ++at;
        } else if (format[at + 1] >= '1' && format[at + 1] <= '9') {
            visit(at);
        }
    }
}

int count_placeholders(std::string_view format) {
    int count = 0;
    for_each_placeholder(format, [&](size_t) { ++count; });
    return count;
}

// The first "%<number>!<conversion>!" of the format; empty when there is none.
std::string_view find_placeholder(std::string_view format, int number) {
    std::array<char, sizeof "%2147483647!"> key{'%'};
    char* key_end = std::to_chars(&key[1], &key.back(), number).ptr;
    *key_end++ = '!';
    const std::string_view key_text(key.data(), static_cast<size_t>(key_end - key.data()));

    size_t start = NOT_FOUND;
    for_each_placeholder(format, [&](size_t at) {
        if (start == NOT_FOUND && format.substr(at).starts_with(key_text)) {
            start = at;
        }
    });
    const size_t end = start != NOT_FOUND ? format.find('!', start + key_text.size()) : NOT_FOUND;
    return end != NOT_FOUND ? format.substr(start, end + 1 - start) : std::string_view();
}

// "%2!s! and %1!d!" gives "%1!d! %2!s! ".
std::string make_argument_format(std::string_view format) {
    std::string argument_format;
    const int count = count_placeholders(format);
    for (int number = 1; number <= count; ++number) {
        if (const std::string_view placeholder = find_placeholder(format, number); !placeholder.empty()) {
            argument_format += placeholder;
            argument_format += ' ';
        }
    }
    return argument_format;
}

}  // namespace

MSG_BASE::~MSG_BASE() = default;

void MSG_BASE::fill_args(const char* format, ...) {
    va_list args;
    va_start(args, format);
    fill_args(format, args);
    va_end(args);
}

void MSG_BASE::fill_args(const char* format, va_list args) {
    // The formatter appends; the texts of an earlier fill go.
    m_full_text.clear();
    m_args.clear();
    gen_formatmessage(m_full_text, format, args);

    const std::string_view whole_format = format;
    // It names only placeholders that the text itself has read, and so no argument beyond those.
    if (const std::string argument_format = make_argument_format(whole_format); !argument_format.empty()) {
        gen_formatmessage(m_args, argument_format.c_str(), args);
    }

    // Only a format can bring a help id: a "/" that came with an argument is part of a path.
    const size_t format_end = whole_format.rfind(HELP_ID_SEPARATOR);
    const size_t text_end = format_end != NOT_FOUND ? m_full_text.rfind(HELP_ID_SEPARATOR) : NOT_FOUND;
    if (text_end != NOT_FOUND) {
        m_help_id.assign(m_full_text, text_end + 1);
        m_full_text.resize(text_end);
    }
    m_raw_text = whole_format.substr(0, format_end);
}

MSG_REPORT* MSG_BASE::get_active_report() const {
    MSG_REPORT* report = m_report != nullptr ? m_report : msg_get_default_report();
    MSG_CHECK(report != NULL);
    return report;
}

void MSG_BASE::set_msg_text(const char* text) {
    m_full_text = or_empty(text);
}

void MSG_BASE::set_help_id(const char* help_id) {
    m_help_id = or_empty(help_id);
}

void MSG_BASE::set_msg_arg_text(const char* text) {
    m_args = or_empty(text);
}

void MSG_BASE::set_raw_text(const char* text) {
    m_raw_text = or_empty(text);
}
