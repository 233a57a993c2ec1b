#include "trelk/nuk/gen/text/gen_cstring.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "trelk/nuk/gen/text/internal/gen_characters.h"

namespace {

// The order of two texts of which at least one is null.
int compare_with_null(const char* a, const char* b) {
    return static_cast<int>(a != nullptr) - static_cast<int>(b != nullptr);
}

}  // namespace

int gen_strlen(const char* text) {
    return text == nullptr ? 0 : static_cast<int>(std::strlen(text));
}

char* gen_strcpy(char* destination, const char* source) {
    return destination == nullptr ? nullptr : std::strcpy(destination, source == nullptr ? "" : source);
}

char* gen_strcat(char* destination, const char* source) {
    return destination == nullptr || source == nullptr ? destination : std::strcat(destination, source);
}

size_t gen_strlcpy(char* destination, const char* source, size_t size) {
    const size_t length = std::strlen(source);
    if (size > 0) {
        *std::copy_n(source, std::min(length, size - 1), destination) = '\0';
    }
    return length;
}

size_t gen_strlcat(char* destination, const char* source, size_t size) {
    const size_t used = std::strlen(destination);
    return used + gen_strlcpy(destination + used, source, used < size ? size - used : 0);
}

char* gen_strrev(char* text) {
    if (text != nullptr) {
        std::reverse(text, text + std::strlen(text));
    }
    return text;
}

int gen_strcmp(const char* a, const char* b) {
    return a == nullptr || b == nullptr ? compare_with_null(a, b) : std::strcmp(a, b);
}

int gen_strnicmp(const char* a, const char* b, size_t count) {
    if (a == nullptr || b == nullptr) {
        return compare_with_null(a, b);
    }
    for (size_t i = 0; i < count; ++i) {
        const int difference = gen_fold_to_lower(gen_signed_byte(a[i])) - gen_fold_to_lower(gen_signed_byte(b[i]));
        if (difference != 0 || a[i] == '\0') {
            return difference;
        }
    }
    return 0;
}

int gen_ascii_strnicmp(const char* a, const char* b, size_t count) {
    return gen_strnicmp(a, b, count);
}

int gen_stricmp(const char* a, const char* b) {
    return gen_strnicmp(a, b, SIZE_MAX);
}

int gen_stricmp_mt(const char* a, const char* b) {
    return gen_stricmp(a, b);
}

int gen_ascii_stricmp(const char* a, const char* b) {
    return gen_stricmp(a, b);
}

bool gen_is_empty_string(const char* text) {
    return text == nullptr || *text == '\0';
}

bool gen_has_wildcard_chars(const char* text) {
    return text != nullptr && std::strpbrk(text, "*?") != nullptr;
}
