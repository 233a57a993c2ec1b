// Package versions: decimal numbers between dots, as "2.10.0". Any thread may call these.
#pragma once

#include "trelk/nuk/ytcl/ytcl_export.h"

// Whether the text is made of decimal numbers, without signs or leading zeros, between dots.
YTCL_EXPORT bool ytcl_is_valid_version(const char* version);

// -1, 0 or 1. Missing numbers count as 0 and null comes first. Meeting a malformed number is an internal error.
YTCL_EXPORT int ytcl_compare_versions(const char* v1, const char* v2, bool major_only);
