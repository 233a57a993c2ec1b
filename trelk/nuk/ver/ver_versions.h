// The releases that the product knows, and the comparison of dotted version texts. Any thread may ask.
#pragma once

#include <string>
#include <vector>

#include "trelk/nuk/ver/ver_export.h"

// Every release, newest first.
VER_EXPORT const std::vector<std::string>& ver_get_all_versions();

// Releases are numbered upwards from "4.1", which has offset 0. Gives -1 for any other text.
VER_EXPORT int ver_get_version_offset(const std::string& version);

// A version index packs the release's offset (bits 24 to 31), the build number (8 to 23) and the service pack (0 to 7).
VER_EXPORT int ver_get_current_version_index_number();
VER_EXPORT int ver_get_version_offset_from_version_index(int index);
VER_EXPORT int ver_get_build_number_from_version_index(int index);

// Keeps empty parts, except after a final separator. An empty separator leaves the text in one part.
VER_EXPORT std::vector<std::string> ver_split(const std::string& text, const std::string& separator);

// Both comparisons look only at the components that both versions have: "23.4" equals "23.4.1", and neither is later.
// Equality compares them as texts, order as numbers.
VER_EXPORT bool ver_compare_versions(const std::string& first, const std::string& second);
VER_EXPORT bool ver_is_later(const std::string& version, const std::string& other);

// Components hold only digits, but the last may go on freely after its first ("23.4.0std"). Empty ones pass.
VER_EXPORT bool ver_is_valid_version(const std::string& version);

// Whether this build can use a database that bears the given ver_get_full_version text: it must come from the same
// version and build, and with the same patches if any installed patch changes the database format.
VER_EXPORT bool ver_is_db_compatible(const std::string& database_version);
