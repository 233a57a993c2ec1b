// The members of FIO_FILE_SYSTEM that remove many entries.

#include <algorithm>
#include <cerrno>
#include <deque>
#include <optional>
#include <vector>

#include "trelk/nuk/fio/fio_errc.h"
#include "trelk/nuk/fio/fio_file_system.h"
#include "trelk/nuk/fio/internal/fio_check.h"
#include "trelk/nuk/fio/internal/fio_debug.h"
#include "trelk/nuk/fio/internal/fio_path_text.h"
#include "trelk/nuk/fio/internal/fio_staged_file.h"
#include "trelk/nuk/fio/internal/fio_temp_name.h"
#include "trelk/nuk/fio/internal/fio_wildcard.h"
#include "trelk/nuk/osi/osi_native_file.h"
#include "trelk/nuk/osi/osi_native_path.h"

namespace {

bool is_old_enough(const FIO_DIRECTORY& parent, const std::string& name, const int64_t* time) {
    if (!time) {
        return true;
    }
    const auto status = parent.status(name, FIO_LINKS::KEEP);
    return status && status->st_mtime < *time;
}

// The present time as the directory's file system has it; a file server's clock may differ from ours.
std::optional<int64_t> read_file_system_clock(const std::string& native_directory) {
    const auto probe = FIO_STAGED_FILE::create_beside(fio_native_child(native_directory, "probe"), S_IRUSR | S_IWUSR);
    const auto status = probe ? osi_status_of(probe->descriptor()) : std::nullopt;
    return status ? std::optional(status->st_mtime) : std::nullopt;
}

// Another process may be removing the same entries.
bool has_vanished(const std::string& native) {
    return !fio_native_status(native, FIO_LINKS::KEEP) && errno == ENOENT;
}

}  // namespace

bool FIO_FILE_SYSTEM::same_file(const char* text, const char* pattern) {
    return fio_wildcard_match(text, pattern, FIO_CASE::EXACT);
}

bool FIO_FILE_SYSTEM::remove_files(const char* pattern) {
    if (!pattern || !fio_is_within_limit(pattern)) {
        return false;
    }
    const FIO_MATCHES matches = fio_list_matches(pattern, FIO_CASE::EXACT);
    return std::ranges::all_of(matches.entries, [&](const FIO_LISTED_ENTRY& entry) {
        const std::string text = fio_join_name(fio_directory_part(pattern), entry.name);
        const std::string native = matches.native_path(entry);
        return FIO_PATH::is_dot_directory(entry.name) || fio_native_remove(native, text.c_str()) ||
               has_vanished(native);
    });
}

bool FIO_FILE_SYSTEM::remove_recursively(const char* directory, const char* pattern, const int64_t* time) {
    if (!directory || !fio_is_within_limit(directory) || FIO_PATH::is_dot_directory(directory)) {
        return false;
    }
    const std::string native = fio_native_entry(directory);
    const std::string parent_name = fio_native_parent(native);
    const auto parent = FIO_DIRECTORY::locate(parent_name);
    const std::string name = native.substr(parent_name.size());
    const bool had_current_directory = !get_current_directory().empty();
    if (!parent || !parent->status(name, FIO_LINKS::KEEP) || !do_remove_recursively(*parent, name, pattern, time)) {
        return false;
    }
    // A caller whose current directory went with the tree has to know.
    return !had_current_directory || !get_current_directory().empty();
}

namespace {

// The deepest directories of a walk that stay open; the others are opened again on the way back up. A tree may be
// deeper than any stack could recurse and than the process has descriptors.
constexpr size_t OPEN_LEVELS = 8;

// A directory on the way down, with the entries still to visit.
struct LEVEL {
    std::optional<FIO_DIRECTORY> directory;  // empty while far above the deepest level
    dev_t device;
    ino_t inode;
    std::string name;  // in the level above
    std::vector<FIO_LISTED_ENTRY> entries;
    size_t next = 0;
    bool ok = true;
};

// The directory above `below`, through its "..", if it is still the one that the walk came down from: a directory
// moved meanwhile must not take the walk out of the tree.
bool reopen_above(LEVEL& above, const FIO_DIRECTORY& below) {
    above.directory = below.open_child("..");
    const auto status = above.directory ? above.directory->status(".", FIO_LINKS::KEEP) : std::nullopt;
    if (!status || status->st_dev != above.device || status->st_ino != above.inode) {
        above.directory.reset();
        errno = ESTALE;
        return false;
    }
    return true;
}

}  // namespace

// Walks the tree with a stack of its own, each directory after its contents. Another process may be removing the same
// tree: an entry that has vanished meanwhile counts as removed.
bool FIO_FILE_SYSTEM::do_remove_recursively(const FIO_DIRECTORY& top, const std::string& top_name, const char* pattern,
                                            const int64_t* time) {
    std::deque<LEVEL> levels;
    const auto finish = [&](const FIO_DIRECTORY& parent, const std::string& name, bool is_selected, bool ok) {
        return (!is_selected || !is_old_enough(parent, name, time) || parent.remove(name) || errno == ENOENT) && ok;
    };
    // The result for an entry that is done at once, or nothing for a directory that the walk enters.
    const auto visit = [&](const FIO_DIRECTORY& parent, const std::string& name) -> std::optional<bool> {
        const auto status = parent.status(name, FIO_LINKS::KEEP);
        if (!status) {
            return errno == ENOENT;
        }
        if (!S_ISDIR(status->st_mode)) {
            return finish(parent, name, !pattern || same_file(osi_text_from_native(name).c_str(), pattern), true);
        }
        auto directory = parent.open_child(name);
        auto entries = directory ? directory->read_sorted() : std::nullopt;
        if (entries) {
            levels.push_back({std::move(directory), status->st_dev, status->st_ino, name, std::move(*entries)});
            if (levels.size() > OPEN_LEVELS) {
                levels[levels.size() - 1 - OPEN_LEVELS].directory.reset();
            }
            return std::nullopt;
        }
        if (!directory && errno == ENOENT) {
            return true;
        }
        if (pattern || time) {
            return false;  // what was to go is still there; otherwise the removal below tells
        }
        return finish(parent, name, true, true);
    };

    if (const std::optional<bool> done = visit(top, top_name)) {
        return *done;
    }
    while (true) {
        LEVEL& level = levels.back();
        if (level.next < level.entries.size()) {
            const std::string& name = level.entries[level.next++].name;
            if (const std::optional<bool> done = visit(*level.directory, name)) {
                level.ok = *done && level.ok;
            }
            continue;
        }
        const LEVEL left = std::move(levels.back());
        levels.pop_back();
        if (levels.empty()) {
            return finish(top, left.name, !pattern, left.ok);
        }
        LEVEL& above = levels.back();
        if (!above.directory && !reopen_above(above, *left.directory)) {
            return false;
        }
        above.ok = finish(*above.directory, left.name, !pattern, left.ok) && above.ok;
    }
}

bool FIO_FILE_SYSTEM::remove_temp_files(const char* directory, int age, const char* pattern) {
    // A temporary directory is often reached through a link, which the removal itself would not enter.
    const auto native = osi_real_path(osi_native_path(directory));
    const auto now = native ? read_file_system_clock(*native) : std::nullopt;
    if (!now) {
        return false;
    }
    const int64_t limit = *now - age;
    remove_recursively(osi_text_from_native(*native).c_str(), pattern ? pattern : FIO_TEMP_FILE_PATTERN, &limit);
    return true;
}

BRENVOX_ERROR<FIO_ERRC> FIO_FILE_SYSTEM::remove_empty_subdirectories(const std::string& directory, bool remove_root) {
    if (!is_directory(directory)) {
        return std::make_unique<FIO::ERRC::NOT_A_DIRECTORY_ERRC>(directory);
    }
    const FIO_MATCHES matches = fio_list_matches(directory + "/*", FIO_CASE::EXACT);
    if (matches.entries.empty()) {
        return std::make_unique<FIO::ERRC::FAILED_TO_OPEN_DIRECTORY_ERRC>(directory);
    }

    BRENVOX_ERROR<FIO_ERRC> first_error;
    for (const FIO_LISTED_ENTRY& entry : matches.entries) {
        if (entry.kind != FIO_ENTRY_KIND::DIRECTORY || FIO_PATH::is_dot_directory(entry.name)) {
            continue;
        }
        const std::string child = directory + "/" + osi_text_from_native(entry.name);
        if (osi_native_path(child) != matches.native_path(entry)) {
            continue;  // never follow a text that would lead to another entry than the one listed
        }
        auto error = remove_empty_subdirectories(child, true);
        if (!first_error) {
            first_error = std::move(error);
        } else if (error) {
            fio_debug("remove_empty_subdirectories failed with: %s", error.message().to_string().c_str());
        }
    }

    if (remove_root && is_directory_empty(directory) && !native_remove(directory.c_str())) {
        if (!first_error) {
            return std::make_unique<FIO::ERRC::FAILED_TO_REMOVE_DIRECTORY_ERRC>(directory);
        }
        fio_debug("remove_empty_subdirectories failed to remove root: %s", directory.c_str());
    }
    return first_error;
}
