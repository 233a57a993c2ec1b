#include <algorithm>
#include <charconv>
#include <limits>
#include <locale>
#include <sstream>

#include "trelk/nuk/gen/text/gen_string.h"
#include "trelk/nuk/gen/text/internal/gen_characters.h"

namespace {

constexpr int DECIMAL = 10;
constexpr int LOWEST_RADIX = 2;
constexpr int HIGHEST_RADIX = 36;

template <class INTEGER>
char* write_integer(INTEGER value, char* buffer, int radix) {
    char* end = buffer;
    if (gen_is_between(radix, LOWEST_RADIX, HIGHEST_RADIX)) {
        char digits[std::numeric_limits<INTEGER>::digits + 2];  // room for the sign and the lowest value's extra bit
        end = std::copy(digits, std::to_chars(digits, std::end(digits), value, radix).ptr, buffer);
    }
    *end = '\0';
    return buffer;
}

// The value modulo 2^64, of which a narrower result keeps the low bits.
uint64_t read_wrapping_decimal(std::string::const_iterator& position, std::string::const_iterator end) {
    position = std::find_if(position, end, [](char c) { return c != ' ' && c != '\t' && c != '\n'; });
    bool negative = false;
    if (position != end && (*position == '+' || *position == '-')) {
        negative = *position++ == '-';
    }
    uint64_t value = 0;
    for (; position != end && gen_is_digit(*position); ++position) {
        value = value * DECIMAL + static_cast<uint64_t>(*position - '0');
    }
    return negative ? 0 - value : value;
}

}  // namespace

std::string gen_itoa(int value, int radix) {
    char buffer[std::numeric_limits<unsigned>::digits + 1];
    return gen_itoa(value, buffer, radix);
}

char* gen_itoa(int value, char* buffer, int radix) {
    return radix == DECIMAL ? write_integer(value, buffer, radix)
                            : write_integer(static_cast<unsigned>(value), buffer, radix);
}

char* gen_ltoa(long long value, char* buffer, int radix) {
    return write_integer(value, buffer, radix);
}

char* gen_ultoa(unsigned long long value, char* buffer, int radix) {
    return write_integer(value, buffer, radix);
}

int gen_atoi(const std::string& text) {
    return static_cast<int>(gen_atotime_t(text));
}

int gen_atoi(const std::string& text, std::string::const_iterator* position) {
    return static_cast<int>(read_wrapping_decimal(*position, text.end()));
}

long long gen_atotime_t(const std::string& text) {
    auto position = text.begin();
    return static_cast<long long>(read_wrapping_decimal(position, text.end()));
}

unsigned int gen_atoui_s(const std::string& text, bool* ok) {
    std::istringstream stream(text);
    stream.imbue(std::locale::classic());
    unsigned int value = 0;
    *ok = text.find('-') == std::string::npos && stream >> value && stream.eof();
    return *ok ? value : 0;
}

bool gen_is_digits(const std::string& text) {
    return std::ranges::all_of(text, gen_is_digit);
}
