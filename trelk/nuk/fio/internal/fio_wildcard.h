#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "trelk/nuk/fio/internal/fio_directory.h"

enum class FIO_CASE { EXACT, IGNORED };

bool fio_has_wildcards(std::string_view text);

// Whether the whole name matches: '*' stands for any run of characters, '?' for one (of however many UTF-8 bytes).
bool fio_wildcard_match(std::string_view name, std::string_view pattern, FIO_CASE letter_case);

struct FIO_MATCHES {
    std::string directory;                  // native
    std::vector<FIO_LISTED_ENTRY> entries;  // "." and ".." first where they match, the others sorted

    std::string native_path(const FIO_LISTED_ENTRY& entry) const { return fio_native_child(directory, entry.name); }
};

// The entries that match the last component of a pattern text. A component without wildcards is looked up exactly.
// There are none for an overlong pattern or a directory that cannot be listed.
FIO_MATCHES fio_list_matches(std::string_view pattern, FIO_CASE letter_case);
