// Glob patterns for names such as "data[3]". With natural bus naming, which is on at first, brackets around digits and
// wildcards stand for themselves: "data[*]" matches "data[12]", while "d[a-c]" stays a character set.
// For one thread at a time.
#pragma once

#include <string>

#include "trelk/nuk/ytcl/ytcl_export.h"

// A null or empty pattern matches nothing. Each pattern is converted once and remembered.
YTCL_EXPORT bool ytcl_tcl_stringmatch_for_bus(const char* name, const char* pattern, bool case_sensitive);

// Gives the plain Tcl pattern that the match above would use.
YTCL_EXPORT void ytcl_process_string_for_bus_name_match(const char* pattern, std::string& out);
