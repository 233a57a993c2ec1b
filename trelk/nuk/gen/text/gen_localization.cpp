#include "trelk/nuk/gen/text/gen_localization.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <string>

#include "trelk/nuk/gen/internal/gen_check.h"
#include "trelk/nuk/gen/text/gen_string.h"
#include "trelk/nuk/gen/text/internal/gen_c_locale.h"

namespace {

constexpr size_t CONVERSION_FAILED = static_cast<size_t>(-1);

// At most `limit` characters of the text, in the C library's wide type.
std::wstring widened(const char16_t* text, size_t limit = SIZE_MAX) {
    std::wstring result;
    for (; result.size() < limit && *text != u'\0'; ++text) {
        result += static_cast<wchar_t>(*text);
    }
    return result;
}

void copy_narrowed(const std::wstring& source, size_t count, char16_t* destination) {
    std::transform(source.data(), source.data() + count, destination,
                   [](wchar_t c) { return static_cast<char16_t>(c); });
}

}  // namespace

void gen_local_itoa(int value, char* string) {
    GEN_CHECK(string != 0);
    gen_itoa(value, string, 10);
}

void gen_local_mbccpy(unsigned char* destination, const unsigned char* source) {
    *destination = *source;
}

size_t gen_local_mbclen(const unsigned char* /*character*/) {
    return 1;
}

size_t gen_local_mbstrlen(const char* text) {
    return std::strlen(text);
}

int gen_local_mblen(const char* character, size_t size) {
    return gen_local_mbtowc(nullptr, character, size);
}

int gen_local_mbtowc(char16_t* destination, const char* source, size_t size) {
    if (source == nullptr) {
        return 0;  // the encoding has no shift states
    }
    const GEN_C_LOCALE_SCOPE c_locale;
    wchar_t wide = 0;
    std::mbstate_t state{};
    const size_t length = std::mbrtowc(&wide, source, size, &state);
    if (length > size) {
        return -1;
    }
    if (destination != nullptr) {
        *destination = static_cast<char16_t>(wide);
    }
    return static_cast<int>(length);
}

int gen_local_wctomb(char* destination, char16_t source) {
    if (destination == nullptr) {
        return 0;
    }
    const GEN_C_LOCALE_SCOPE c_locale;
    char bytes[MB_LEN_MAX];
    std::mbstate_t state{};
    if (std::wcrtomb(bytes, static_cast<wchar_t>(source), &state) == CONVERSION_FAILED) {
        return -1;
    }
    *destination = bytes[0];
    return 1;
}

size_t gen_local_mbstowcs(char16_t* destination, const char* source, size_t size) {
    const GEN_C_LOCALE_SCOPE c_locale;
    if (destination == nullptr) {
        return std::mbstowcs(nullptr, source, 0);
    }
    std::wstring wide(std::min(strnlen(source, size) + 1, size), L'\0');
    const size_t length = std::mbstowcs(wide.data(), source, wide.size());
    if (length != CONVERSION_FAILED) {
        copy_narrowed(wide, wide.size(), destination);
    }
    return length;
}

size_t gen_local_wcstombs(char* destination, const char16_t* source, size_t size) {
    const GEN_C_LOCALE_SCOPE c_locale;
    return std::wcstombs(destination, widened(source, destination == nullptr ? SIZE_MAX : size).c_str(), size);
}

size_t gen_local_strftime(char* buffer, size_t size, const char* format, const std::tm* time) {
    const GEN_C_LOCALE_SCOPE c_locale;
    return std::strftime(buffer, size, format, time);
}

size_t gen_local_wcsftime(char16_t* buffer, size_t size, const char16_t* format, const std::tm* time) {
    const GEN_C_LOCALE_SCOPE c_locale;
    std::wstring wide(size, L'\0');
    const size_t length = std::wcsftime(wide.data(), size, widened(format).c_str(), time);
    if (size > 0) {
        copy_narrowed(wide, length, buffer);
        buffer[length] = u'\0';
    }
    return length;
}

void gen_local_tm_struct(std::tm* timeptr) {
    GEN_CHECK(timeptr != NULL);
    const std::time_t now = std::time(nullptr);
    tzset();
    localtime_r(&now, timeptr);
}
