#pragma once

#include <cstddef>
#include <cstdint>
#include <ctime>

#include "trelk/nuk/gen/gen_export.h"

// Counterparts of C library routines that always work in the "C" locale, whatever the user's regional settings.
// They leave the locale of the process alone and may run on any thread. Wide texts are made of char16_t, and what the
// C library calls long is 32 bits wide here.

// Text to numbers. Integers saturate at the limits of their type and then set errno to ERANGE.
GEN_EXPORT double gen_local_atof(const char* text);
GEN_EXPORT int gen_local_atoi(const char* text);
GEN_EXPORT int32_t gen_local_atol(const char* text);
GEN_EXPORT long long gen_local_atosqword(const char* text);
GEN_EXPORT double gen_local_strtod(const char* text, char** end);
GEN_EXPORT int32_t gen_local_strtol(const char* text, char** end, int base);
GEN_EXPORT uint32_t gen_local_strtoul(const char* text, char** end, int base);
GEN_EXPORT double gen_local_wcstod(const char16_t* text, char16_t** end);
GEN_EXPORT int32_t gen_local_wcstol(const char16_t* text, char16_t** end, int base);
GEN_EXPORT uint32_t gen_local_wcstoul(const char16_t* text, char16_t** end, int base);
GEN_EXPORT int gen_local_wtoi(const char16_t* text);
GEN_EXPORT int32_t gen_local_wtol(const char16_t* text);

// Like strtol, but errno is never set, and on overflow the value saturates and `*end` is left at the digit that did
// not fit. A base other than 0 and 2 to 36 converts nothing.
GEN_EXPORT unsigned long long gen_local_strtoQWORD(const char* text, char** end, int base);
GEN_EXPORT long long gen_local_strtoSQWORD(const char* text, char** end, int base);
GEN_EXPORT int gen_local_strtoint(const char* text, char** end, int base);
GEN_EXPORT unsigned int gen_local_strtouint(const char* text, char** end, int base);

// Writes the decimal digits and a terminator: at most 12 bytes. A null `string` is an internal error.
GEN_EXPORT void gen_local_itoa(int value, char* string);

// Character classes: nonzero for a member.
GEN_EXPORT int gen_local_isalnum(int c);
GEN_EXPORT int gen_local_isalpha(int c);
GEN_EXPORT int gen_local_isascii(int c);
GEN_EXPORT int gen_local_iscntrl(int c);
GEN_EXPORT int gen_local_isdigit(int c);
GEN_EXPORT int gen_local_isgraph(int c);
GEN_EXPORT int gen_local_islower(int c);
GEN_EXPORT int gen_local_isprint(int c);
GEN_EXPORT int gen_local_ispunct(int c);
GEN_EXPORT int gen_local_isspace(int c);
GEN_EXPORT int gen_local_isupper(int c);
GEN_EXPORT int gen_local_isxdigit(int c);
GEN_EXPORT int gen_local_iscsym(int c);      // may stand in an identifier
GEN_EXPORT int gen_local_iscsymf(int c);     // may begin an identifier
GEN_EXPORT int gen_local_isleadbyte(int c);  // never: every character is one byte

GEN_EXPORT int gen_local_iswalnum(unsigned short c);
GEN_EXPORT int gen_local_iswalpha(unsigned short c);
GEN_EXPORT int gen_local_iswascii(unsigned short c);
GEN_EXPORT int gen_local_iswcntrl(unsigned short c);
GEN_EXPORT int gen_local_iswdigit(unsigned short c);
GEN_EXPORT int gen_local_iswgraph(unsigned short c);
GEN_EXPORT int gen_local_iswlower(unsigned short c);
GEN_EXPORT int gen_local_iswprint(unsigned short c);
GEN_EXPORT int gen_local_iswpunct(unsigned short c);
GEN_EXPORT int gen_local_iswspace(unsigned short c);
GEN_EXPORT int gen_local_iswupper(unsigned short c);
GEN_EXPORT int gen_local_iswxdigit(unsigned short c);

// The bits of the mask of gen_local_iswctype.
enum GEN_CHARACTER_CLASS : unsigned short {
    GEN_CLASS_UPPER = 1 << 0,
    GEN_CLASS_LOWER = 1 << 1,
    GEN_CLASS_DIGIT = 1 << 2,
    GEN_CLASS_SPACE = 1 << 3,
    GEN_CLASS_PUNCT = 1 << 4,
    GEN_CLASS_CONTROL = 1 << 5,
    GEN_CLASS_BLANK = 1 << 6,
    GEN_CLASS_XDIGIT = 1 << 7,
    GEN_CLASS_ALPHA = GEN_CLASS_UPPER | GEN_CLASS_LOWER,
};

// Nonzero when `c` belongs to any class of `mask`.
GEN_EXPORT int gen_local_iswctype(unsigned short c, unsigned short mask);

// Case mapping. The two that take a text convert it in place and return it.
GEN_EXPORT int gen_local_tolower(int c);
GEN_EXPORT int gen_local_toupper(int c);
GEN_EXPORT int gen_local_towlower(unsigned short c);
GEN_EXPORT int gen_local_towupper(unsigned short c);
GEN_EXPORT char* gen_local_strlwr(char* text);
GEN_EXPORT char* gen_local_strupr(char* text);

// Multibyte and wide characters. Every character is one byte, and only ASCII is sure to convert.
GEN_EXPORT void gen_local_mbccpy(unsigned char* destination, const unsigned char* source);
GEN_EXPORT size_t gen_local_mbclen(const unsigned char* character);
GEN_EXPORT size_t gen_local_mbstrlen(const char* text);
GEN_EXPORT int gen_local_mblen(const char* character, size_t size);
GEN_EXPORT int gen_local_mbtowc(char16_t* destination, const char* source, size_t size);
GEN_EXPORT int gen_local_wctomb(char* destination, char16_t source);
GEN_EXPORT size_t gen_local_mbstowcs(char16_t* destination, const char* source, size_t size);
GEN_EXPORT size_t gen_local_wcstombs(char* destination, const char16_t* source, size_t size);

// Time formatting, with English day and month names.
GEN_EXPORT size_t gen_local_strftime(char* buffer, size_t size, const char* format, const std::tm* time);
GEN_EXPORT size_t gen_local_wcsftime(char16_t* buffer, size_t size, const char16_t* format, const std::tm* time);

// Fills the structure with the current local time. Null is an internal error.
GEN_EXPORT void gen_local_tm_struct(std::tm* timeptr);
