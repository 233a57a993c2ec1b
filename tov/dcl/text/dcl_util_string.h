// Splitting and joining names whose parts may contain the separator. The matching routines are in dcl_string_match.h.
//
// A separator after an odd number of backslashes belongs to its part. Only the backslash right before it is an escape;
// all others are ordinary bytes. So a part that ends in a backslash does not survive a join and a split, and neither
// does one that ends in ":" when the separator is "::". Everything is reentrant.
#pragma once

#include <boost/range/iterator_range_core.hpp>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "tov/dcl/dcl_export.h"

using DCL_STRING_RANGE = boost::iterator_range<std::vector<std::string>::const_iterator>;

// A separator text that is null, empty or longer than this is an internal error.
inline constexpr int DCL_MAX_SEPARATOR_LENGTH = 8;

// Replace the content of `out` by the unescaped parts. A null text has no parts, an empty text one empty part.
// After `max_splits` splits (0 for no limit) the rest of the text is the last part, escapes and all.
DCL_EXPORT void dcl_split_handling_escaped_separator(const char* text, char separator, uint64_t max_splits,
                                                     bool skip_empty, std::vector<std::string>& out);
DCL_EXPORT void dcl_split_handling_escaped_separator_str(const char* text, const char* separator, bool skip_empty,
                                                         std::vector<std::string>& out);

// Without `escape_last` the last part is written as it is, which suits a split with a limit.
DCL_EXPORT std::string dcl_join_escaping_separator(DCL_STRING_RANGE parts, char separator, bool escape_last);
DCL_EXPORT std::string dcl_join_escaping_separator_str(DCL_STRING_RANGE parts, const char* separator);

// Changes the separator of a joined text: from '|' to '.', "a|b\|c.d" becomes "a.b|c\.d".
// Here a backslash escapes any byte, and is dropped.
DCL_EXPORT std::string dcl_convert_special_character(const std::string& text, char from, char to);

// "set_12" gives {"set", 12}. Any other form, an empty prefix or a number above 2147483647 gives {"", 0}.
DCL_EXPORT std::pair<std::string, unsigned int> dcl_parse_prefix_suffix(const std::string& text);
