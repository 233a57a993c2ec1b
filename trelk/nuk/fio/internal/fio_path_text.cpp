#include "trelk/nuk/fio/internal/fio_path_text.h"

#include <algorithm>

#include "trelk/nuk/fio/fio_path.h"

namespace {

constexpr size_t MAX_EXTENSION_LENGTH = 256;

}  // namespace

FIO_PATH_PARTS fio_split_path_text(std::string_view text) {
    FIO_PATH_PARTS parts;
    if (text.empty() || !fio_is_within_limit(text)) {
        return parts;
    }
    if (fio_starts_with_drive(text)) {
        parts.drive = text.substr(0, FIO_DRIVE_LENGTH);
        text.remove_prefix(FIO_DRIVE_LENGTH);
    }
    parts.directory = fio_directory_part(text);
    text.remove_prefix(parts.directory.size());
    parts.base = text.substr(0, text.rfind('.'));
    parts.extension = text.substr(parts.base.size(), MAX_EXTENSION_LENGTH);
    parts.valid = true;
    return parts;
}

void fio_join_path_text(const FIO_PATH_PARTS& parts, std::string& out) {
    constexpr size_t ADDED_PUNCTUATION = 2;
    out.clear();
    out.reserve(parts.drive.size() + parts.directory.size() + parts.base.size() + parts.extension.size() +
                ADDED_PUNCTUATION);
    if (!parts.drive.empty()) {
        out += parts.drive.front();
        out += ':';
    }
    out += parts.directory;
    if (!parts.directory.empty() && !fio_ends_with_separator(parts.directory)) {
        out += '/';
    }
    out += parts.base;
    if (!parts.extension.empty() && !parts.extension.starts_with('.')) {
        out += '.';
    }
    out += parts.extension;
}

bool fio_is_within_limit(std::string_view text) {
    return FIO_PATH::is_path_length_within_operating_system_limits(text.size());
}

bool fio_starts_with_drive(std::string_view text) {
    if (text.size() < FIO_DRIVE_LENGTH || text[1] != ':') {
        return false;
    }
    const char letter = fio_ascii_lower(text[0]);
    return letter >= 'a' && letter <= 'z';
}

bool fio_is_unc_text(std::string_view text) {
    return text.size() > FIO_UNC_PREFIX_LENGTH && fio_is_within_limit(text) &&
           (text.starts_with("//") || text.starts_with("\\\\"));
}

std::string_view fio_directory_part(std::string_view text) {
    while (!text.empty() && !fio_ends_with_separator(text)) {
        text.remove_suffix(1);
    }
    return text;
}

std::vector<std::string_view> fio_split_levels(std::string_view directory, char separator) {
    std::vector<std::string_view> levels;
    levels.reserve(static_cast<size_t>(std::ranges::count(directory, separator)) + 1);
    for (size_t start = 0; start < directory.size();) {
        const size_t end = std::min(directory.find(separator, start), directory.size());
        if (end > start) {
            levels.push_back(directory.substr(start, end - start));
        }
        start = end + 1;
    }
    return levels;
}

std::string fio_join_name(std::string_view directory, std::string_view name) {
    std::string text(directory);
    if (!text.empty() && !fio_ends_with_separator(text)) {
        text += '/';
    }
    return text.append(name);
}

int fio_compare_names(const std::string& a, const std::string& b) {
    const int order = FIO_PATH::os_specific_comparison(a.c_str(), b.c_str());
    return order != 0 ? order : a.compare(b);
}
