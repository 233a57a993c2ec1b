#pragma once

// The syntax of path texts. Every returned view points into the argument.

#include <string>
#include <string_view>
#include <vector>

inline constexpr size_t FIO_DRIVE_LENGTH = 2;       // "C:"
inline constexpr size_t FIO_UNC_PREFIX_LENGTH = 2;  // "//"

struct FIO_PATH_PARTS {
    std::string_view drive;
    std::string_view directory;
    std::string_view base;
    std::string_view extension;
    bool valid = false;  // false, with four empty parts, for an empty or overlong text
};

FIO_PATH_PARTS fio_split_path_text(std::string_view text);
// Replaces the content of `out`, adding the ':', '/' and '.' that the parts lack.
void fio_join_path_text(const FIO_PATH_PARTS& parts, std::string& out);

inline std::string_view fio_text_or_empty(const char* text) {
    return text ? text : "";
}

inline bool fio_ends_with_separator(std::string_view text) {
    return text.ends_with('/') || text.ends_with('\\');
}

bool fio_is_within_limit(std::string_view text);
// A letter and ':' at the very start. Anywhere else ':' is an ordinary character.
bool fio_starts_with_drive(std::string_view text);
bool fio_is_unc_text(std::string_view text);

// Everything up to and including the last separator.
std::string_view fio_directory_part(std::string_view text);
// The runs of characters between the separators.
std::vector<std::string_view> fio_split_levels(std::string_view directory, char separator);
// The directory and the name as they are, with a '/' between them unless the directory is empty or has its separator.
std::string fio_join_name(std::string_view directory, std::string_view name);

constexpr char fio_ascii_lower(char character) {
    return character >= 'A' && character <= 'Z' ? static_cast<char>(character - 'A' + 'a') : character;
}

// Orders without regard to the case of ASCII letters; texts that tie are ordered by their bytes.
int fio_compare_names(const std::string& a, const std::string& b);
