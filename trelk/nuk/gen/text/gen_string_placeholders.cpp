#include <algorithm>
#include <bitset>
#include <cstring>
#include <string_view>
#include <utility>

#include "trelk/nuk/gen/text/gen_string.h"
#include "trelk/nuk/gen/text/internal/gen_characters.h"
#include "trelk/nuk/gen/text/internal/gen_message_conversion.h"
#include "trelk/nuk/mem/mem_string.h"

namespace {

constexpr int HIGHEST_ARGUMENT = 99;
constexpr size_t CONVERSION_CAPACITY = 4095;

struct PLACEHOLDER {
    int number = 0;
    std::string_view conversion = "s";  // without its '%'
};

// Reads the placeholder whose first digit is at `cursor`, and moves past it.
PLACEHOLDER read_placeholder(const char*& cursor) {
    PLACEHOLDER placeholder{.number = *cursor++ - '0'};
    if (gen_is_digit(*cursor)) {
        placeholder.number = placeholder.number * 10 + (*cursor++ - '0');
    }
    if (*cursor == '!') {
        const char* start = ++cursor;
        while (*cursor != '!' && *cursor != '\0') {
            ++cursor;
        }
        placeholder.conversion = {start, cursor};
        cursor += *cursor == '!' ? 1 : 0;
    }
    return placeholder;
}

// Reads ordinary text, one escape or one line break, moves past it and returns what it stands for.
std::string_view read_literal(const char*& cursor) {
    const char* start = cursor++;
    if (*start == '%') {
        const char escaped = *cursor;
        cursor += escaped != '\0' ? 1 : 0;
        return escaped == '%' ? "%" : std::string_view(start, cursor);
    }
    if ((*start == '\r' && *cursor == '\n') || (*start == '\n' && *cursor == '\r')) {
        ++cursor;
        return "\r\n";
    }
    cursor += std::strcspn(cursor, "%\r\n");
    return {start, cursor};
}

template <class ON_LITERAL, class ON_PLACEHOLDER>
void parse(const char* cursor, ON_LITERAL on_literal, ON_PLACEHOLDER on_placeholder) {
    while (*cursor != '\0') {
        if (*cursor != '%' || !gen_is_digit(cursor[1])) {
            on_literal(read_literal(cursor));
        } else if (*++cursor == '0') {
            return;
        } else {
            on_placeholder(read_placeholder(cursor));
        }
    }
}

// For each argument, the printf format of the placeholder that named it last.
class CONVERSIONS {
public:
    // False when the placeholder no longer fits; then no later one does either.
    bool store(const PLACEHOLDER& placeholder) {
        const size_t start = m_used;
        m_used += placeholder.conversion.size() + sizeof "%";
        if (m_used > CONVERSION_CAPACITY) {
            return false;
        }
        m_buffer[start] = '%';
        *std::ranges::copy(placeholder.conversion, &m_buffer[start + 1]).out = '\0';
        m_formats[placeholder.number] = &m_buffer[start];
        m_is_named.set(placeholder.number);
        return true;
    }

    // Null for an argument that no placeholder names.
    const char* format_of(int number) const { return m_is_named[number] ? m_formats[number] : nullptr; }

private:
    // The arrays are not cleared, which would cost more than formatting a typical message.
    char m_buffer[CONVERSION_CAPACITY];
    const char* m_formats[HIGHEST_ARGUMENT + 1];
    std::bitset<HIGHEST_ARGUMENT + 1> m_is_named;
    size_t m_used = 0;
};

// Reaches the arguments of a list by number, working on a copy of the list.
class ARGUMENT_CURSOR {
public:
    explicit ARGUMENT_CURSOR(va_list arguments) {
        va_copy(m_first, arguments);
        va_copy(m_next, arguments);
    }

    ~ARGUMENT_CURSOR() {
        va_end(m_next);
        va_end(m_first);
    }

    ARGUMENT_CURSOR(const ARGUMENT_CURSOR&) = delete;
    ARGUMENT_CURSOR& operator=(const ARGUMENT_CURSOR&) = delete;

    // `format_of` gives the format of an argument by its number, or null.
    template <class FORMAT_OF>
    void append(std::string& text, int number, FORMAT_OF format_of) {
        if (number <= m_consumed) {
            rewind();
        }
        while (++m_consumed < number) {
            pass_over(text, format_of(m_consumed));
        }
        format(text, format_of(number));
    }

private:
    void rewind() {
        va_end(m_next);
        va_copy(m_next, m_first);
        m_consumed = 0;
    }

    // `format` begins with its '%'.
    void format(std::string& text, const char* format) {
        GEN_MESSAGE_CONVERSION common;
        if (gen_read_message_conversion(format + 1, common)) {
            gen_append_message_argument(text, common, m_next);
        } else {
            stl_output(&text, format, m_next);
        }
    }

    // Only a conversion tells what an argument takes from the list. Outside the common ones that means formatting
    // it, and the text that this adds is cut off again.
    void pass_over(std::string& text, const char* format) {
        GEN_MESSAGE_CONVERSION common;
        if (format == nullptr) {
            va_arg(m_next, void*);
        } else if (gen_read_message_conversion(format + 1, common)) {
            gen_skip_message_argument(common, m_next);
        } else {
            const size_t length = text.size();
            stl_output(&text, format, m_next);
            text.resize(length);
        }
    }

    va_list m_first;
    va_list m_next;
    int m_consumed = 0;
};

}  // namespace

uint32_t gen_formatmessage(std::string& text, const char* format, va_list arguments) {
    CONVERSIONS so_far;
    CONVERSIONS of_whole_text;
    bool has_looked_ahead = false;

    // Reaching an argument needs the types of those before it, which the text may only name further on.
    const auto format_of = [&](int number) {
        if (const char* known = so_far.format_of(number)) {
            return known;
        }
        if (!std::exchange(has_looked_ahead, true)) {
            parse(
                format, [](std::string_view) {}, [&](const PLACEHOLDER& later) { of_whole_text.store(later); });
        }
        return of_whole_text.format_of(number);
    };

    // Most messages are no more than twice as long as their format, and so need one allocation.
    text.reserve(text.size() + 2 * std::strlen(format));
    ARGUMENT_CURSOR cursor(arguments);
    parse(
        format, [&](std::string_view literal) { text += literal; },
        [&](const PLACEHOLDER& placeholder) {
            if (so_far.store(placeholder)) {
                cursor.append(text, placeholder.number, format_of);
            }
        });
    return static_cast<uint32_t>(text.size());
}
