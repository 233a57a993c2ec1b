#include "trelk/nuk/mem/mem_string.h"

#include <cstdio>
#include <cstring>
#include <nlohmann/json.hpp>
#include <string_view>

namespace {

constexpr std::size_t STACK_TEXT_SIZE = 8192;
constexpr std::string_view SIZE_64 = "I64";

// The C library would take "I64" for a flag and a width.
std::string with_standard_sizes(std::string format) {
    for (auto at = format.find('%'); at != std::string::npos; at = format.find('%', at + 1)) {
        at = format.find_first_not_of(" #+-'.*$0123456789", at + 1);
        if (at == std::string::npos) {
            break;
        }
        if (format.compare(at, SIZE_64.size(), SIZE_64) == 0) {
            format.replace(at, SIZE_64.size(), "ll");
        }
    }
    return format;
}

__attribute__((format(printf, 3, 0))) int format_pass(char* buffer, std::size_t size, const char* format,
                                                      va_list args) {
    va_list copy;
    va_copy(copy, args);
    const int length = std::vsnprintf(buffer, size, format, copy);
    va_end(copy);
    return length;
}

__attribute__((format(printf, 2, 0))) void assign_formatted(std::string& out, const char* format, va_list args) {
    char buffer[STACK_TEXT_SIZE];
    const int result = format_pass(buffer, sizeof buffer, format, args);
    if (result < 0) {
        return;
    }
    const auto length = static_cast<std::size_t>(result);
    if (length < sizeof buffer) {
        out.assign(buffer, length);
        return;
    }
    std::string text(length, '\0');  // not `out` itself: an argument may point into it
    if (format_pass(text.data(), length + 1, format, args) >= 0) {
        out = std::move(text);
    }
}

std::string& shift_letters(std::string& text, char from_a, char to_a) {
    for (char& c : text) {
        if (c >= from_a && c <= from_a + ('z' - 'a')) {
            c = static_cast<char>(c - from_a + to_a);
        }
    }
    return text;
}

}  // namespace

void MEM_DETAIL::stl_raw_sprintf(std::string* out, const char* format, ...) {
    va_list args;
    va_start(args, format);
    stl_vsprintf(out, format, args);
    va_end(args);
}

void stl_vsprintf(std::string* out, const char* format, va_list args) {
    if (out == nullptr || format == nullptr) {
        return;
    }
    if (std::strchr(format, SIZE_64.front()) == nullptr) {
        assign_formatted(*out, format, args);
    } else {
        assign_formatted(*out, with_standard_sizes(format).c_str(), args);
    }
}

std::string& stl_tolower(std::string& text) {
    return shift_letters(text, 'A', 'a');
}

std::string& stl_toupper(std::string& text) {
    return shift_letters(text, 'a', 'A');
}

std::string stl_json_quoted(std::string_view text) {
    return nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}
