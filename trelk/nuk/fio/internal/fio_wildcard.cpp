#include "trelk/nuk/fio/internal/fio_wildcard.h"

#include "trelk/nuk/fio/internal/fio_path_text.h"
#include "trelk/nuk/osi/osi_directory.h"
#include "trelk/nuk/osi/osi_native_path.h"

namespace {

constexpr std::string_view EVERY_NAME = "*.*";  // by custom also the names without a dot

// The position after the character that starts at `position`.
size_t next_character(std::string_view text, size_t position) {
    constexpr unsigned TOP_BITS = 0xC0;
    constexpr unsigned CONTINUATION = 0x80;
    const auto top_bits = [text](size_t at) { return static_cast<unsigned char>(text[at]) & TOP_BITS; };
    const bool starts_sequence = top_bits(position++) == TOP_BITS;
    while (starts_sequence && position < text.size() && top_bits(position) == CONTINUATION) {
        ++position;
    }
    return position;
}

std::string native_name(std::string_view name) {
    return name == "." || name == ".." ? std::string(name) : osi_native_path('/' + std::string(name)).erase(0, 1);
}

std::vector<FIO_LISTED_ENTRY> list_with_dots(const std::string& native) {
    auto directory = FIO_DIRECTORY::open(native);
    auto entries = directory ? directory->read_sorted() : std::nullopt;
    if (!entries) {
        return {};
    }
    entries->insert(entries->begin(), {{".", FIO_ENTRY_KIND::DIRECTORY}, {"..", FIO_ENTRY_KIND::DIRECTORY}});
    return std::move(*entries);
}

}  // namespace

bool fio_has_wildcards(std::string_view text) {
    return text.find_first_of("*?") != std::string_view::npos;
}

// After a mismatch only the latest '*' needs to take more of the name, which keeps the worst case quadratic.
bool fio_wildcard_match(std::string_view name, std::string_view pattern, FIO_CASE letter_case) {
    const auto same = [letter_case](char a, char b) {
        return letter_case == FIO_CASE::EXACT ? a == b : fio_ascii_lower(a) == fio_ascii_lower(b);
    };
    size_t in_name = 0;
    size_t in_pattern = 0;
    size_t after_star = 0;  // in the pattern; 0 until there has been a star
    size_t star_end = 0;    // in the name
    while (in_name < name.size()) {
        const std::string_view rest = pattern.substr(in_pattern);
        if (rest.starts_with('*')) {
            after_star = ++in_pattern;
            star_end = in_name;
        } else if (rest.starts_with('?')) {
            ++in_pattern;
            in_name = next_character(name, in_name);
        } else if (!rest.empty() && same(rest.front(), name[in_name])) {
            ++in_pattern;
            ++in_name;
        } else if (after_star != 0) {
            in_pattern = after_star;
            in_name = star_end = next_character(name, star_end);
        } else {
            return false;
        }
    }
    return pattern.find_first_not_of('*', in_pattern) == std::string_view::npos;
}

FIO_MATCHES fio_list_matches(std::string_view pattern, FIO_CASE letter_case) {
    const std::string_view directory = fio_directory_part(pattern);
    const std::string name = native_name(pattern.substr(directory.size()));
    FIO_MATCHES matches{osi_native_path(directory.empty() ? "." : directory), {}};
    if (!fio_is_within_limit(pattern) || matches.directory.empty() || name.empty()) {
        return matches;
    }
    if (fio_has_wildcards(name)) {
        matches.entries = list_with_dots(matches.directory);
        std::erase_if(matches.entries, [&](const FIO_LISTED_ENTRY& entry) {
            return name != EVERY_NAME && !fio_wildcard_match(entry.name, name, letter_case);
        });
    } else if (const auto status = fio_native_status(fio_native_child(matches.directory, name), FIO_LINKS::KEEP)) {
        matches.entries.push_back({name, osi_entry_kind(*status)});
    }
    return matches;
}
