#include "tov/dcl/text/dcl_string_match.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <string_view>

#include "trelk/nuk/gen/text/gen_ascii.h"
#include "trelk/nuk/gen/text/gen_cstring.h"

namespace {

constexpr char ANY_RUN = '*';
constexpr char ANY_BYTE = '?';
constexpr char ESCAPE = '\\';
constexpr std::string_view WILDCARDS = "*?";

struct EQUAL_IGNORING_CASE {
    bool operator()(char a, char b) const { return a == b || gen_ascii_toupper(a) == gen_ascii_toupper(b); }
};

// Matches the pattern's first element, which is not a star, and takes it and its byte off the two views.
template <class EQUAL>
bool consume_element(std::string_view& text, std::string_view& pattern, EQUAL equal) {
    const bool escaped = pattern.front() == ESCAPE;
    if (escaped) {
        pattern.remove_prefix(1);
        if (pattern.empty()) {
            return text.empty();
        }
    }
    const bool matches_any = !escaped && pattern.front() == ANY_BYTE;
    if (text.empty() || !(matches_any || equal(text.front(), pattern.front()))) {
        return false;
    }
    text.remove_prefix(1);
    pattern.remove_prefix(1);
    return true;
}

// After a mismatch only the latest star takes one more byte: whatever an earlier star could take, that one can too.
template <class EQUAL>
bool matches_wildcards(std::string_view text, std::string_view pattern, EQUAL equal) {
    std::string_view pattern_after_star;
    std::string_view text_after_star;
    while (!text.empty() || !pattern.empty()) {
        if (pattern.starts_with(ANY_RUN)) {
            pattern.remove_prefix(1);
            if (pattern.empty()) {
                return true;
            }
            pattern_after_star = pattern;
            text_after_star = text;
        } else if (pattern.empty() || !consume_element(text, pattern, equal)) {
            if (text_after_star.empty()) {
                return false;
            }
            text_after_star.remove_prefix(1);
            text = text_after_star;
            pattern = pattern_after_star;
        }
    }
    return true;
}

}  // namespace

bool dcl_string_match(const std::string& text, const std::string& pattern, bool ignore_case, bool exact) {
    if (exact) {
        return ignore_case ? std::ranges::equal(text, pattern, EQUAL_IGNORING_CASE())
                           : std::strcmp(text.c_str(), pattern.c_str()) == 0;
    }
    return ignore_case ? matches_wildcards(text, pattern, EQUAL_IGNORING_CASE())
                       : matches_wildcards(text, pattern, std::equal_to<char>());
}

bool dcl_has_wildcards(const std::string& text) {
    return text.find_first_of(WILDCARDS) != std::string::npos;
}

bool dcl_pattern_is_old_entity_style(const std::string& pattern) {
    return pattern.find(':') < pattern.find(ESCAPE);
}

bool dcl_strings_equal(bool case_sensitive, const std::string& a, const std::string& b) {
    return case_sensitive ? a == b : a.size() == b.size() && gen_stricmp(a.c_str(), b.c_str()) == 0;
}

bool dcl_fast_equal(bool case_sensitive, const std::vector<std::string>& a, const std::vector<std::string>& b) {
    const auto same_length = [](const std::string& x, const std::string& y) { return x.size() == y.size(); };
    const auto same_text = [=](const std::string& x, const std::string& y) {
        return dcl_strings_equal(case_sensitive, x, y);
    };
    return std::ranges::equal(a, b, same_length) && std::ranges::equal(a, b, same_text);
}
