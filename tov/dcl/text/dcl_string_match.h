// Matching and comparing names. Letter case is that of ASCII, whatever the locale. Everything is reentrant.
#pragma once

#include <string>
#include <vector>

#include "tov/dcl/dcl_export.h"

// Whether the pattern covers the whole text. With `exact` it is a plain text; otherwise
//
//     *    stands for any run of bytes, or none
//     ?    stands for one byte
//     \    makes the next byte an ordinary one; at the very end it stands for the end of the text
//
// The time is at worst the product of the two lengths.
DCL_EXPORT bool dcl_string_match(const std::string& text, const std::string& pattern, bool ignore_case, bool exact);

// Whether the text holds "*" or "?", escaped or not.
DCL_EXPORT bool dcl_has_wildcards(const std::string& text);

// Whether a ":" comes before any backslash, as in "library:entity".
DCL_EXPORT bool dcl_pattern_is_old_entity_style(const std::string& pattern);

DCL_EXPORT bool dcl_strings_equal(bool case_sensitive, const std::string& a, const std::string& b);

// Compares all lengths before any content, which rejects most unequal lists cheaply.
DCL_EXPORT bool dcl_fast_equal(bool case_sensitive, const std::vector<std::string>& a,
                               const std::vector<std::string>& b);
