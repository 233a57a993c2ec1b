#pragma once

#include <string>

#include "trelk/nuk/gen/gen_export.h"

// Places for transient and per-user files. Whatever is created belongs to the caller, who removes it.
// Safe to use from several threads and processes at once.

// The first of TMP, TEMP and TMPDIR that is set, else "/tmp"; always ending in '/'.
GEN_EXPORT std::string gen_get_temp_path();

// Creates an empty file that only its owner can read, named from the first three characters of the prefix, a
// hexadecimal number and ".TMP". Returns its path, or "" on failure.
GEN_EXPORT std::string gen_create_temp_file(const std::string& directory, const std::string& prefix);

// The same with another extension (its dot is optional). The ".TMP" file that reserves the name stays beside it.
GEN_EXPORT std::string gen_create_temp_file_with_extension(const std::string& directory, const std::string& prefix,
                                                           const std::string& extension);

// A name such as "5f0a1b2c9e01d1a3.tmp", without a directory: the argument is not read. Nothing is created.
GEN_EXPORT std::string gen_unique_path(const char* directory);

// Puts such a name below `parent` into `result`. With `create`, makes that directory, which no one else has been
// given, and its missing parents; when that fails, `result` is emptied and the answer is false.
GEN_EXPORT bool gen_create_unique_dir(const std::string& parent, std::string& result, bool create);

// The first of USERPROFILE, HOME, TMP and TEMP that names something, as it is written there; else the home directory
// of the account; else "/".
GEN_EXPORT std::string gen_get_user_profile_directory();

// The text with every backslash turned into '/'.
GEN_EXPORT std::string gen_sync_path_separators(const std::string& path);
