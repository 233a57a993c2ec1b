#include "trelk/nuk/gen/text/gen_lexcmp.h"

#include <algorithm>
#include <string_view>

#include "trelk/nuk/gen/text/internal/gen_characters.h"

namespace {

using std::string_view;

enum class LETTER_CASE { MATTERS, IGNORED };

int length_difference(string_view a, string_view b) {
    return static_cast<int>(a.size() - b.size());
}

string_view view_of(const char* text) {
    return text == nullptr ? "" : text;
}

// The digits at `start`; empty when there is none.
string_view digit_run(string_view text, size_t start) {
    size_t end = start;
    while (end < text.size() && gen_is_digit(text[end])) {
        ++end;
    }
    return {text.data() + start, end - start};
}

string_view significant_digits(string_view run) {
    while (run.starts_with('0')) {
        run.remove_prefix(1);
    }
    return run;
}

// Compares two numbers written without leading zeros.
int compare_magnitudes(string_view a, string_view b) {
    if (a.size() != b.size()) {
        return length_difference(a, b);
    }
    const auto [in_a, in_b] = std::ranges::mismatch(a, b);
    return in_a == a.end() ? 0 : *in_a - *in_b;
}

int compare_runs(string_view a, string_view b) {
    const int order = compare_magnitudes(significant_digits(a), significant_digits(b));
    return order != 0 ? order : length_difference(a, b);
}

int compare_signed_runs(string_view a, bool a_negative, string_view b, bool b_negative) {
    const string_view a_digits = significant_digits(a);
    const string_view b_digits = significant_digits(b);
    const int a_sign = a_digits.empty() ? 0 : a_negative ? -1 : 1;
    const int b_sign = b_digits.empty() ? 0 : b_negative ? -1 : 1;
    const int order = a_sign != b_sign ? a_sign - b_sign : a_sign * compare_magnitudes(a_digits, b_digits);
    return order != 0 ? order : length_difference(a, b);
}

template <LETTER_CASE CASE>
int rank(char c) {
    return CASE == LETTER_CASE::IGNORED ? gen_fold_to_lower(gen_signed_byte(c)) : gen_signed_byte(c);
}

template <LETTER_CASE CASE>
size_t common_prefix_length(string_view a, string_view b) {
    const size_t shorter = std::min(a.size(), b.size());
    size_t length = 0;
    while (length < shorter && rank<CASE>(a[length]) == rank<CASE>(b[length])) {
        ++length;
    }
    return length;
}

bool has_digit_at(string_view text, size_t position) {
    return position < text.size() && gen_is_digit(text[position]);
}

// Compares the runs at `start`, which agree up to `differing` and not there.
int compare_differing_runs(string_view a, string_view b, size_t start, size_t differing) {
    if (a[start] == '0' || b[start] == '0') {
        return compare_runs(digit_run(a, start), digit_run(b, start));
    }
    // The usual case, in one pass: the longer run is the larger, and else the first differing digit decides.
    size_t end = differing;
    while (has_digit_at(a, end) && has_digit_at(b, end)) {
        ++end;
    }
    const int by_length = has_digit_at(a, end) - has_digit_at(b, end);
    return by_length != 0 ? by_length : a[differing] - b[differing];
}

// Two digit runs tie only when they are the same bytes, so the first differing byte decides, or the run around it.
template <LETTER_CASE CASE>
int compare_naturally(string_view a, string_view b) {
    const size_t differing = common_prefix_length<CASE>(a, b);
    if (has_digit_at(a, differing) || has_digit_at(b, differing)) {
        size_t start = differing;
        while (start > 0 && gen_is_digit(a[start - 1])) {
            --start;
        }
        if (has_digit_at(a, start) && has_digit_at(b, start)) {
            return compare_differing_runs(a, b, start, differing);
        }
    }
    const bool one_has_ended = differing == a.size() || differing == b.size();
    return one_has_ended ? length_difference(a, b) : rank<CASE>(a[differing]) - rank<CASE>(b[differing]);
}

}  // namespace

int gen_lexcmp(const std::string& a, const std::string& b) {
    return compare_naturally<LETTER_CASE::MATTERS>(a, b);
}

int gen_lexcmp(const char* a, const char* b) {
    return compare_naturally<LETTER_CASE::MATTERS>(view_of(a), view_of(b));
}

int gen_lexcmp(const char* a, size_t a_length, const char* b, size_t b_length) {
    return compare_naturally<LETTER_CASE::MATTERS>({a, a_length}, {b, b_length});
}

int gen_ilexcmp(const std::string& a, const std::string& b) {
    return compare_naturally<LETTER_CASE::IGNORED>(a, b);
}

int gen_ilexcmp(const char* a, const char* b) {
    return compare_naturally<LETTER_CASE::IGNORED>(view_of(a), view_of(b));
}

int gen_ilexcmp(const char* a, size_t a_length, const char* b, size_t b_length) {
    return compare_naturally<LETTER_CASE::IGNORED>({a, a_length}, {b, b_length});
}

int gen_signed_lexcmp(const std::string& a, const std::string& b) {
    const bool a_negative = a.starts_with('-');
    const bool b_negative = b.starts_with('-');
    const string_view x = string_view(a).substr(a_negative ? 1 : 0);
    const string_view y = string_view(b).substr(b_negative ? 1 : 0);

    for (size_t i = 0; i < x.size() && i < y.size();) {
        const string_view x_run = digit_run(x, i);
        const string_view y_run = digit_run(y, i);
        if (x_run.empty() != y_run.empty()) {
            return x_run.empty() ? -1 : 1;
        }
        const int order = x_run.empty() ? gen_signed_byte(x[i]) - gen_signed_byte(y[i])
                                        : compare_signed_runs(x_run, a_negative, y_run, b_negative);
        if (order != 0) {
            return order;
        }
        i += std::max<size_t>(x_run.size(), 1);
    }
    return std::clamp(length_difference(x, y), -1, 1);
}
