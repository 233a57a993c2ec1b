// The members of FIO_FILE_SYSTEM that copy many files.

#include <algorithm>

#include "trelk/nuk/fio/fio_file_system.h"
#include "trelk/nuk/fio/internal/fio_copy.h"
#include "trelk/nuk/fio/internal/fio_path_text.h"
#include "trelk/nuk/fio/internal/fio_wildcard.h"
#include "trelk/nuk/osi/osi_native_file.h"

namespace {

// Whether the target, which need not exist yet, is the directory or lies below it, by whatever links it is reached.
bool lies_within(std::string target, const std::string& directory) {
    auto real_target = osi_real_path(target);
    while (!real_target && !target.empty()) {
        target.pop_back();
        target = fio_native_parent(target);
        real_target = osi_real_path(target);
    }
    const auto real_directory = osi_real_path(directory);
    return real_target && real_directory &&
           fio_native_child(*real_target, "").starts_with(fio_native_child(*real_directory, ""));
}

// Native names of a source and its target, and the length of the longer of their path texts.
struct COPY_PAIR {
    std::string source;
    std::string target;
    size_t text_length;

    COPY_PAIR child(const std::string& name) const {
        return {fio_native_child(source, name), fio_native_child(target, name), text_length + 1 + name.size()};
    }
    bool is_within_limit() const { return FIO_PATH::is_path_length_within_operating_system_limits(text_length); }
};

size_t length_without_separator(std::string_view directory) {
    return directory.size() - (fio_ends_with_separator(directory) ? 1 : 0);
}

bool copy_entries(FIO_DIRECTORY& directory, const COPY_PAIR& pair, FIO_COPY_OPTIONS options);

bool copy_entry(const FIO_DIRECTORY& parent, const FIO_LISTED_ENTRY& entry, const COPY_PAIR& pair,
                FIO_COPY_OPTIONS options) {
    if (!pair.is_within_limit()) {
        return false;
    }
    if (entry.kind != FIO_ENTRY_KIND::DIRECTORY) {
        const auto copy = entry.kind == FIO_ENTRY_KIND::LINK ? fio_copy_link : fio_copy_file;
        return copy(pair.source, pair.target, options) != FIO_COPY_RESULT::FAILED;
    }
    auto directory = parent.open_child(entry.name);
    // A link that stands in the target's place would lead the copy out of the target tree.
    return directory && fio_native_make_directory(pair.target) &&
           fio_native_is_directory(pair.target, FIO_LINKS::KEEP) && copy_entries(*directory, pair, options);
}

bool copy_entries(FIO_DIRECTORY& directory, const COPY_PAIR& pair, FIO_COPY_OPTIONS options) {
    const auto entries = directory.read_sorted();
    return entries && std::ranges::all_of(*entries, [&](const FIO_LISTED_ENTRY& entry) {
               return copy_entry(directory, entry, pair.child(entry.name), options);
           });
}

}  // namespace

bool FIO_FILE_SYSTEM::copy_dir(const std::string& source, const std::string& target, bool overwrite, bool keep_time) {
    const COPY_PAIR pair{fio_native_entry(source), fio_native_entry(target),
                         std::max(length_without_separator(source), length_without_separator(target))};
    auto directory = FIO_DIRECTORY::open(pair.source);
    if (!directory || !pair.child("*").is_within_limit() || lies_within(pair.target, pair.source)) {
        return false;
    }
    return create(target) && copy_entries(*directory, pair, {overwrite, keep_time});
}

bool FIO_FILE_SYSTEM::copy_files(const std::string& pattern, const std::string& directory, bool overwrite,
                                 bool keep_time) {
    if (!fio_is_within_limit(pattern) || !create(directory)) {
        return false;
    }
    const FIO_MATCHES matches = fio_list_matches(pattern, FIO_CASE::IGNORED);
    const COPY_PAIR directories{
        matches.directory, fio_native_entry(directory),
        std::max(length_without_separator(fio_directory_part(pattern)), length_without_separator(directory))};
    return std::ranges::all_of(matches.entries, [&](const FIO_LISTED_ENTRY& entry) {
        const COPY_PAIR pair = directories.child(entry.name);
        return FIO_PATH::is_dot_directory(entry.name) ||
               (pair.is_within_limit() &&
                fio_copy_file(pair.source, pair.target, {overwrite, keep_time}) != FIO_COPY_RESULT::FAILED);
    });
}
