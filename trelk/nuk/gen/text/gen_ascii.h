#pragma once

#include <string>

#include "trelk/nuk/gen/gen_export.h"

// Character classes and case conversion that know ASCII only and never consult the locale.
// A value outside 0 to 127 belongs to no class and has no other case.

GEN_EXPORT bool gen_ascii_isalnum(int c);
GEN_EXPORT bool gen_ascii_isalpha(int c);
GEN_EXPORT bool gen_ascii_isascii(int c);
GEN_EXPORT bool gen_ascii_iscntrl(int c);  // 0 to 31; unlike in the C library, 127 does not count
GEN_EXPORT bool gen_ascii_isdigit(int c);
GEN_EXPORT bool gen_ascii_isgraph(int c);
GEN_EXPORT bool gen_ascii_islower(int c);
GEN_EXPORT bool gen_ascii_isprint(int c);
GEN_EXPORT bool gen_ascii_ispunct(int c);
GEN_EXPORT bool gen_ascii_isspace(int c);
GEN_EXPORT bool gen_ascii_isupper(int c);
GEN_EXPORT bool gen_ascii_isxdigit(int c);

// The letter in the other case; of any other value its low byte.
GEN_EXPORT char gen_ascii_tolower(int c);
GEN_EXPORT char gen_ascii_toupper(int c);

// Convert a text in place. A null pointer is left alone. The plain and the gen_ascii_ forms do the same.
GEN_EXPORT void gen_tolower(std::string& text);
GEN_EXPORT void gen_tolower(char* text);
GEN_EXPORT void gen_toupper(std::string& text);
GEN_EXPORT void gen_toupper(char* text);
GEN_EXPORT void gen_ascii_tolower(std::string& text);
GEN_EXPORT void gen_ascii_tolower(char* text);
GEN_EXPORT void gen_ascii_toupper(std::string& text);
GEN_EXPORT void gen_ascii_toupper(char* text);

// The same, returning their argument.
GEN_EXPORT char* gen_strlwr(char* text);
GEN_EXPORT char* gen_strupr(char* text);
