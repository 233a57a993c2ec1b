#include "trelk/nuk/big/big_util.h"

#include <fmt/core.h>

#include <algorithm>
#include <array>
#include <cstdio>

#include "trelk/nuk/big/big_ulong64.h"
#include "trelk/nuk/big/internal/big_check.h"
#include "trelk/nuk/big/internal/big_common.h"
#include "trelk/nuk/big/internal/big_debug.h"
#include "trelk/nuk/gen/text/gen_cstring.h"
#include "trelk/nuk/gen/text/gen_string.h"

namespace {

constexpr std::string_view TOKEN_SEPARATORS = " \t\n";
constexpr std::string_view WHITE_SPACE = " \t\n\v\f\r";
constexpr size_t NOWHERE = std::string::npos;

// Where the digits after the point end; the text's end when it has no point.
size_t end_of_decimals(const std::string& text) {
    const size_t point = text.find('.');
    return point == NOWHERE ? text.size() : std::min(text.find_first_not_of(BIG_DIGITS, point + 1), text.size());
}

bool is_decimal_number(const std::string& text) {
    const size_t integer_end = text.find_first_not_of(BIG_DIGITS, big_sign_length(text));
    const bool well_formed =
        integer_end == NOWHERE || (text[integer_end] == '.' && end_of_decimals(text) == text.size());
    return well_formed && text.find_first_of(BIG_DIGITS) != NOWHERE;
}

}  // namespace

bool big_has_token(const std::string& text) {
    return text.find_first_not_of(TOKEN_SEPARATORS) != NOWHERE;
}

bool big_is_no_token(const std::string& text) {
    return !big_has_token(text);
}

bool big_is_one_token(std::string& text) {
    text.erase(text.find_last_not_of(TOKEN_SEPARATORS) + 1);
    text.erase(0, text.find_first_not_of(TOKEN_SEPARATORS));
    if (text.find_first_of(TOKEN_SEPARATORS) != NOWHERE) {
        text.clear();
    }
    return !text.empty();
}

BIG_TIME::TIME_UNIT big_get_time_unit(const std::string& text) {
    std::string token = text;
    if (!big_is_one_token(token)) {
        return big_has_token(text) ? BIG_TIME::MAX_TIME_UNIT : BIG_TIME::NO_UNIT;
    }
    int unit = BIG_TIME::FS;
    while (unit < BIG_TIME::MAX_TIME_UNIT && gen_stricmp(token.c_str(), BIG_TIME::get_unit_name(unit)) != 0) {
        ++unit;
    }
    return static_cast<BIG_TIME::TIME_UNIT>(unit);
}

bool big_is_time_unit(const std::string& text) {
    return big_get_time_unit(text) != BIG_TIME::MAX_TIME_UNIT;
}

std::string big_get_time_value(const std::string& text) {
    std::string number = gen_remove_leading_and_trailing_white_spaces(text);
    if (!is_decimal_number(number)) {
        big_debug("Illegal input \"%s\" in big_get_time_value()", text.c_str());
        return {};
    }
    big_trim_end_zero(&number);

    const size_t sign = big_sign_length(number);
    const size_t point = std::min(number.find('.'), number.size());
    if (point > sign) {
        number.erase(sign, std::min(number.find_first_not_of('0', sign), point - 1) - sign);
    }
    return number;
}

bool big_is_time_value(const std::string& text) {
    return !big_get_time_value(text).empty();
}

void big_trim_begin_blankspace(std::string& text) {
    text.erase(0, text.find_first_not_of(WHITE_SPACE));
}

void big_trim_end_blankspace(std::string& text) {
    text.erase(text.find_last_not_of(WHITE_SPACE) + 1);
}

void big_trim_end_zero(std::string* text) {
    const size_t point = text->find('.');
    while (point != NOWHERE && text->size() > point + 2 && text->back() == '0') {
        text->pop_back();
    }
}

void big_truncate_to_precision(std::string* text, unsigned int precision) {
    const size_t point = text->find('.');
    const size_t end = end_of_decimals(*text);
    if (point != NOWHERE && end - point - 1 > precision) {
        const size_t first_dropped = precision == 0 ? point : point + 1 + precision;
        text->erase(first_dropped, end - first_dropped);
    }
}

void big_round_to_precision(std::string* text, unsigned int precision, bool trim) {
    const size_t point = text->find('.');
    if (point == NOWHERE) {
        return;
    }
    const size_t end = end_of_decimals(*text);
    std::string number = text->substr(0, end);
    const size_t first_dropped = point + 1 + precision;
    const bool round_up = first_dropped < end && number[first_dropped] >= '5';

    big_truncate_to_precision(&number, precision);
    if (number.size() == big_sign_length(number)) {
        number += '0';
    }
    if (round_up) {
        big_rounding(&number);
    }
    if (trim) {
        big_trim_end_zero(&number);
    }
    text->replace(0, end, number);
}

void big_rounding(std::string* str) {
    BIG_CHECK(!str->empty());
    big_trim_begin_blankspace(*str);
    big_trim_end_blankspace(*str);

    const size_t raised = str->find_last_not_of("9.-+");
    std::replace(str->begin() + static_cast<ptrdiff_t>(raised + 1), str->end(), '9', '0');
    if (raised != NOWHERE) {
        ++(*str)[raised];
    } else {
        str->insert(big_sign_length(*str), 1, '1');
    }
}

int64_t big_atoi64(const std::string& text) {
    constexpr size_t MAX_LENGTH = 19;
    BIG_CHECK_TEXT(text.size() <= MAX_LENGTH, "The input time is too big. It is over 64 bits.");
    return static_cast<int64_t>(big_ulong64_from_string(text.substr(0, text.find('.'))));
}

std::string big_64_to_string(int64_t value, const std::string& flags, BIG_64_RADIX radix) {
    size_t at = flags.find_first_not_of(BIG_DIGITS, flags.find_first_not_of("-+ #0"));
    if (at != NOWHERE && flags[at] == '.') {
        at = flags.find_first_not_of(BIG_DIGITS, at + 1);
    }
    BIG_CHECK_TEXT(at == NOWHERE, "flags hold only printf flags, a width and a precision");

    const char conversion = radix >= BIG_64_SIGNED_DECIMAL && radix <= BIG_64_HEX_UPPER ? "duoxX"[radix] : 'd';
    std::array<char, 24> text{};
    std::snprintf(text.data(), text.size(), ('%' + flags + "ll" + conversion).c_str(), static_cast<long long>(value));
    return text.data();
}

std::string& big_64_to_string(std::string* stl_str, int64_t value, const std::string& flags, BIG_64_RADIX radix) {
    BIG_CHECK(stl_str != NULL);
    return *stl_str = big_64_to_string(value, flags, radix);
}

std::string big_delay_in_current_timescale(int delay, BIG_TIME default_timescale, BIG_TIME current_timescale) {
    BIG_CHECK(!default_timescale.is_negative());
    BIG_CHECK(!current_timescale.is_negative());
    BIG_CHECK(delay > 0);
    const auto default_ts = static_cast<double>(default_timescale.get_storage_number());
    const auto cur_ts = static_cast<double>(current_timescale.get_storage_number());
    BIG_CHECK(cur_ts != 0);

    std::string text = fmt::format("{:.9f}", delay / cur_ts * default_ts);
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.') {
        text.pop_back();
    }
    return text;
}
