#pragma once

#include <cstddef>

#include "trelk/nuk/gen/gen_export.h"

// Routines on C strings that accept null pointers, unless stated, and never consult the locale. All are reentrant.

// 0 for null.
GEN_EXPORT int gen_strlen(const char* text);

// Both return `destination`. A null source counts as the empty text.
GEN_EXPORT char* gen_strcpy(char* destination, const char* source);
GEN_EXPORT char* gen_strcat(char* destination, const char* source);

// Copy or append as much as fits into a buffer of `size` bytes, terminator included. They return the length that the
// text would have had, so a result of `size` or more means that it was cut. Neither pointer may be null.
GEN_EXPORT size_t gen_strlcpy(char* destination, const char* source, size_t size);
GEN_EXPORT size_t gen_strlcat(char* destination, const char* source, size_t size);

// Reverses the bytes in place and returns `text`.
GEN_EXPORT char* gen_strrev(char* text);

// In every comparison null equals null and orders before any text, the empty one included.
// This one takes bytes as unsigned: those from 128 up order after ASCII.
GEN_EXPORT int gen_strcmp(const char* a, const char* b);

// These ignore ASCII case and take bytes as signed: those from 128 up order before ASCII. The three are the same.
GEN_EXPORT int gen_stricmp(const char* a, const char* b);
GEN_EXPORT int gen_stricmp_mt(const char* a, const char* b);
GEN_EXPORT int gen_ascii_stricmp(const char* a, const char* b);

// As gen_stricmp, over at most `count` bytes.
GEN_EXPORT int gen_strnicmp(const char* a, const char* b, size_t count);
GEN_EXPORT int gen_ascii_strnicmp(const char* a, const char* b, size_t count);

// True for null and for "".
GEN_EXPORT bool gen_is_empty_string(const char* text);

// Whether the text holds '*' or '?'.
GEN_EXPORT bool gen_has_wildcard_chars(const char* text);
