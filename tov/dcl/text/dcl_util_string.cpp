#include "tov/dcl/text/dcl_util_string.h"

#include <fmt/core.h>

#include <charconv>
#include <cstring>
#include <string_view>

#include "tov/dcl/dcl_check.h"

namespace {

constexpr char ESCAPE = '\\';
constexpr uint64_t NO_LIMIT = 0;

std::string_view checked_separator(const char* separator) {
    DCL_CHECK(separator);
    const size_t sep_len = std::strlen(separator);
    DCL_CHECK(sep_len > 0);
    DCL_CHECK_TEXT(
        sep_len <= DCL_MAX_SEPARATOR_LENGTH,
        fmt::format("Length of separator exceed max limit of {} characters", DCL_MAX_SEPARATOR_LENGTH).c_str());
    return {separator, sep_len};
}

// Drops each backslash that stands right before the separator within the part itself. The character after a dropped
// backslash is always kept. Deciding this on the part alone, not on the text it came from, keeps a backslash whose
// separator is only completed by the characters that end the part.
std::string unescaped(std::string_view part, std::string_view separator) {
    std::string text;
    text.reserve(part.size());
    for (size_t i = 0; i < part.size(); ++i) {
        if (part[i] == ESCAPE && part.substr(i + 1).starts_with(separator)) {
            ++i;
        }
        text += part[i];
    }
    return text;
}

// Moves the text before the first unescaped separator into `part` and drops that separator. False when there is none:
// the part is then all of the text. A part that holds an escaped separator is unescaped; any other part is kept as
// it stands, backslashes included.
bool take_part(std::string_view& text, std::string_view separator, std::string& part) {
    bool escaped = false;
    bool holds_escaped_separator = false;
    size_t end = 0;
    bool found = false;
    for (; end < text.size(); ++end) {
        if (text[end] == ESCAPE) {
            escaped = !escaped;
            continue;
        }
        if (text[end] == separator.front() && text.substr(end).starts_with(separator)) {
            if (!escaped) {
                found = true;
                break;
            }
            holds_escaped_separator = true;
        }
        escaped = false;
    }
    const std::string_view raw = text.substr(0, end);
    part = holds_escaped_separator ? unescaped(raw, separator) : std::string(raw);
    text.remove_prefix(found ? end + separator.size() : text.size());
    return found;
}

std::vector<std::string> split(const char* text, std::string_view separator, uint64_t max_splits, bool skip_empty) {
    std::vector<std::string> parts;
    bool more = text != nullptr;
    std::string_view rest = more ? text : "";
    for (uint64_t splits = 0; more; ++splits) {
        std::string part;
        if (max_splits == NO_LIMIT || splits < max_splits) {
            more = take_part(rest, separator, part);
        } else {
            part = rest;
            more = false;
        }
        if (!skip_empty || !part.empty()) {
            parts.push_back(std::move(part));
        }
    }
    return parts;
}

void append_escaped(std::string& text, std::string_view part, std::string_view separator) {
    for (size_t found; (found = part.find(separator)) != std::string_view::npos;) {
        text.append(part, 0, found).append(1, ESCAPE).append(separator);
        part.remove_prefix(found + separator.size());
    }
    text += part;
}

std::string join(DCL_STRING_RANGE parts, std::string_view separator, bool escape_last) {
    if (parts.empty()) {
        return {};
    }
    size_t length = (parts.size() - 1) * separator.size();
    for (const std::string& part : parts) {
        length += part.size();
    }
    std::string text;
    text.reserve(length);

    const std::string& last = parts.back();
    parts.drop_back();
    for (const std::string& part : parts) {
        append_escaped(text, part, separator);
        text += separator;
    }
    if (escape_last) {
        append_escaped(text, last, separator);
    } else {
        text += last;
    }
    return text;
}

}  // namespace

void dcl_split_handling_escaped_separator(const char* text, char separator, uint64_t max_splits, bool skip_empty,
                                          std::vector<std::string>& out) {
    out = split(text, {&separator, 1}, max_splits, skip_empty);
}

void dcl_split_handling_escaped_separator_str(const char* text, const char* separator, bool skip_empty,
                                              std::vector<std::string>& out) {
    out = split(text, checked_separator(separator), NO_LIMIT, skip_empty);
}

std::string dcl_join_escaping_separator(DCL_STRING_RANGE parts, char separator, bool escape_last) {
    return join(parts, {&separator, 1}, escape_last);
}

std::string dcl_join_escaping_separator_str(DCL_STRING_RANGE parts, const char* separator) {
    return join(parts, checked_separator(separator), /*escape_last=*/true);
}

std::string dcl_convert_special_character(const std::string& text, char from, char to) {
    if (from == to) {
        return text;
    }
    std::string converted;
    bool escaped = false;
    for (const char c : text) {
        if (!escaped && c == ESCAPE) {
            escaped = true;
        } else if (!escaped && c == from) {
            converted += to;
        } else {
            if (c == to) {
                converted += ESCAPE;
            }
            converted += c;
            escaped = false;
        }
    }
    return converted;
}

std::pair<std::string, unsigned int> dcl_parse_prefix_suffix(const std::string& text) {
    const size_t mark = text.find_last_not_of("0123456789");
    if (mark == std::string::npos || mark == 0 || text[mark] != '_') {
        return {};
    }
    int32_t number = 0;
    if (std::from_chars(text.data() + mark + 1, text.data() + text.size(), number).ec != std::errc()) {
        return {};
    }
    return {text.substr(0, mark), number};
}
