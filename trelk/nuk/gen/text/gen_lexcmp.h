#pragma once

#include <cstddef>
#include <string>

#include "trelk/nuk/gen/gen_export.h"

// Comparisons that order runs of digits by their value, at any length, so that "file2" comes before "file10".
// Of two equal values the one with more leading zeros comes last. Other bytes compare as signed values.
// The result is negative, zero or positive. Nothing is allocated; a null C string counts as the empty text.

GEN_EXPORT int gen_lexcmp(const std::string& a, const std::string& b);
GEN_EXPORT int gen_lexcmp(const char* a, const char* b);
GEN_EXPORT int gen_lexcmp(const char* a, size_t a_length, const char* b, size_t b_length);

// The same, ignoring ASCII case.
GEN_EXPORT int gen_ilexcmp(const std::string& a, const std::string& b);
GEN_EXPORT int gen_ilexcmp(const char* a, const char* b);
GEN_EXPORT int gen_ilexcmp(const char* a, size_t a_length, const char* b, size_t b_length);

// A leading '-' is skipped and makes every number of its text negative: "-5" comes before "-3" and before "3".
// Here a digit orders after any other byte.
GEN_EXPORT int gen_signed_lexcmp(const std::string& a, const std::string& b);
