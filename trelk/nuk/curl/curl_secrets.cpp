#include "trelk/nuk/curl/internal/curl_secrets.h"

#include <algorithm>
#include <string_view>

#include "trelk/nuk/gen/text/gen_ascii.h"

namespace {

constexpr std::string_view MASK = "*****";
constexpr std::string_view SCHEME_END = "://";
constexpr size_t NOWHERE = std::string::npos;

// Where the '@' of the authority that begins at `start` is, or NOWHERE.
size_t find_user_info_end(std::string_view text, size_t start) {
    const size_t at_sign = text.substr(start, text.find_first_of("/?# \t\r\n", start) - start).rfind('@');
    return at_sign == NOWHERE ? NOWHERE : start + at_sign;
}

void mask_url_passwords(std::string& text) {
    for (size_t at = 0; (at = text.find(SCHEME_END, at)) != NOWHERE;) {
        at += SCHEME_END.size();
        const size_t end = find_user_info_end(text, at);
        const size_t colon = text.find(':', at);
        if (end != NOWHERE && colon < end) {
            text.replace(colon + 1, end - colon - 1, MASK);
        }
    }
}

// Where the content of the string value begins that follows a JSON key, or NOWHERE.
size_t find_json_string(const std::string& text, size_t after_key) {
    size_t at = after_key;
    for (const char expected : {':', '"'}) {
        at = text.find_first_not_of(" \t\r\n", at);
        if (at == NOWHERE || text[at++] != expected) {
            return NOWHERE;
        }
    }
    return at;
}

size_t find_json_string_end(const std::string& text, size_t at) {
    while (at < text.size() && text[at] != '"') {
        at += text[at] == '\\' ? 2 : 1;
    }
    return at;
}

// The key in any letter case: "Password" and PASSWORD= are as secret as the others.
void mask_password_fields(std::string& text) {
    constexpr std::string_view KEY = "password";
    std::string lower_case = text;
    gen_tolower(lower_case);
    for (size_t at = 0; (at = lower_case.find(KEY, at)) != NOWHERE;) {
        at += KEY.size();
        size_t start = NOWHERE;
        size_t end = NOWHERE;
        if (text[at] == '=') {
            start = at + 1;
            end = text.find_first_of("& \t\r\n", start);
        } else if (text[at] == '"' && (start = find_json_string(text, at + 1)) != NOWHERE) {
            end = find_json_string_end(text, start);
        }
        if (start != NOWHERE) {
            end = std::min(end, text.size());
            text.replace(start, end - start, MASK);
            lower_case.replace(start, end - start, MASK);
        }
    }
}

}  // namespace

std::string curl_mask_passwords(std::string text) {
    mask_url_passwords(text);
    mask_password_fields(text);
    return text;
}

std::string curl_mask_verbose_line(std::string line) {
    std::string lower_case = line;
    gen_tolower(lower_case);
    // Not only at the line's start: libcurl's own remarks repeat HTTP/2 headers and the cookies that it stores.
    for (const std::string_view label : {"authorization:", "cookie:", "added cookie", "replaced cookie"}) {
        const size_t at = lower_case.find(label);
        if (at < line.size()) {
            line.replace(at + label.size(), NOWHERE, ' ' + std::string(MASK));
            lower_case.resize(at);
        }
    }
    return curl_mask_passwords(std::move(line));
}

std::string curl_without_user_info(std::string url) {
    const size_t scheme_end = url.find(SCHEME_END);
    const size_t start = scheme_end == NOWHERE ? 0 : scheme_end + SCHEME_END.size();
    if (const size_t end = find_user_info_end(url, start); end != NOWHERE) {
        url.erase(start, end + 1 - start);
    }
    return url;
}
