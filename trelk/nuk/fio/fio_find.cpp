#include "trelk/nuk/fio/fio_find.h"

#include <algorithm>
#include <boost/filesystem/directory.hpp>
#include <boost/filesystem/operations.hpp>
#include <utility>

#include "trelk/nuk/fio/fio_file_system.h"
#include "trelk/nuk/fio/internal/fio_check.h"
#include "trelk/nuk/fio/internal/fio_path_text.h"
#include "trelk/nuk/fio/internal/fio_wildcard.h"
#include "trelk/nuk/osi/osi_native_path.h"

namespace {

std::string_view trim_blanks(std::string_view text) {
    constexpr std::string_view BLANKS = " \t\n\r";
    text.remove_prefix(std::min(text.find_first_not_of(BLANKS), text.size()));
    return text.substr(0, text.find_last_not_of(BLANKS) + 1);
}

bool is_searchable(const FIO_PATH& directory) {
    return directory.is_legal_length() && FIO_FILE_SYSTEM::exists(directory);
}

// Appends every directory below this one, each before its contents and siblings in the order of their bytes.
void collect_subdirs(const std::string& directory, std::list<FIO_PATH>& subdirs) {
    namespace fs = boost::filesystem;
    const std::string root = fio_native_child(osi_native_path(directory), "");
    std::vector<fs::path> found;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
        // A link that leads nowhere, or to itself, is no directory; that is no reason to give up the walk.
        if (fs::is_symlink(entry.symlink_status()) ? fio_native_is_directory(entry.path().native(), FIO_LINKS::FOLLOW)
                                                   : fs::is_directory(entry.status())) {
            found.push_back(entry.path());
        }
    }
    std::sort(found.begin(), found.end());
    for (const fs::path& path : found) {
        subdirs.emplace_back(fio_join_name(directory, osi_text_from_native(path.native().substr(root.size())) + '/'));
    }
}

void add_matches(const FIO_PATH& pattern, std::list<FIO_PATH>& matches) {
    for (const FIO_LISTED_ENTRY& entry : fio_list_matches(pattern.access_fullpath(), FIO_CASE::IGNORED).entries) {
        FIO_PATH match(pattern.full_directory(), osi_text_from_native(entry.name));
        if (match.is_legal_length()) {
            matches.push_back(std::move(match));
        }
    }
}

}  // namespace

FIO_FIND::FIO_FIND(const std::list<FIO_PATH>& dirs, bool recursive) : m_recursive(recursive) {
    init(dirs);
}

FIO_FIND::FIO_FIND(std::string text, bool recursive) : m_search_text(std::move(text)), m_recursive(recursive) {
    init(m_search_text);
    parse_dirs();
}

FIO_FIND::~FIO_FIND() {
    find_close();
}

void FIO_FIND::init(const std::string& text) {
    m_search_text = text;
    m_paths.clear();
    for (const std::string_view piece : fio_split_levels(m_search_text, m_list_separator)) {
        if (const std::string_view directory = trim_blanks(piece); !directory.empty()) {
            m_paths.emplace_back(fio_join_name(directory, ""));
        }
    }
    add_subdirs();
}

void FIO_FIND::init(const std::list<FIO_PATH>& dirs) {
    // Copies are constructed, because assigning a path would make an overlong one valid.
    m_paths = std::list<FIO_PATH>(dirs);
    add_subdirs();
}

bool FIO_FIND::set_directory_for_results_to_become_absolute_to(const char* dir) {
    if (fio_text_or_empty(dir).empty()) {
        m_results_base_dir.clear();
        return false;
    }
    if (FIO_PATH(dir).relative()) {
        return false;
    }
    m_results_base_dir = dir;
    return true;
}

std::string FIO_FIND::find(const std::string& name) {
    for (const std::string& directory : m_dir_list) {
        std::string candidate = directory.ends_with(m_dir_separator) ? directory : directory + m_dir_separator;
        candidate += name;
        if (FIO_FILE_SYSTEM::exists(candidate)) {
            make_path_absolute_if_relative(&candidate);
            return candidate;
        }
    }
    return {};
}

FIO_PATH FIO_FIND::find_first(const std::string& name) {
    const FIO_PATH path(name);
    return path.is_legal_length() ? find_below("", path.filename()) : FIO_PATH();
}

FIO_PATH FIO_FIND::find_first_relative_path(const FIO_PATH& path) {
    const FIO_PATH rebuilt(path.fullpath());
    if (!path.is_legal_length()) {
        return {};
    }
    return find_below(rebuilt.relative() ? rebuilt.directory() : "", rebuilt.filename());
}

bool FIO_FIND::find_all(const std::string& name, const std::vector<std::string>& extensions,
                        std::list<FIO_PATH>* matches, bool append, bool) {
    FIO_CHECK(matches);
    if (!append) {
        matches->clear();
    }
    std::list<FIO_PATH> found;
    for (const FIO_PATH& directory : m_paths) {
        if (!is_searchable(directory)) {
            continue;
        }
        for (const std::string& extension : extensions) {
            FIO_PATH pattern = directory;
            if (pattern.filename(name).extension(extension).is_legal_length()) {
                add_matches(pattern, found);
            }
        }
    }
    for (FIO_PATH& match : found) {
        make_path_absolute_if_relative(&match);
    }
    const bool found_any = !found.empty();
    matches->splice(matches->end(), found);
    return found_any;
}

std::string FIO_FIND::find_first() {
    find_close();
    FIO_FIND_DATA record;
    m_find_handle = FIO_FILE_SYSTEM::findfirst(m_search_text.c_str(), &record);
    return m_find_handle != FIO_INVALID_FIND_HANDLE ? listed_name_result(record.name) : std::string();
}

std::string FIO_FIND::find_next() {
    FIO_FIND_DATA record;
    return FIO_FILE_SYSTEM::findnext(m_find_handle, &record) == 0 ? listed_name_result(record.name) : std::string();
}

int FIO_FIND::find_close() {
    return FIO_FILE_SYSTEM::findclose(std::exchange(m_find_handle, FIO_INVALID_FIND_HANDLE));
}

void FIO_FIND::parse_dirs() {
    for (const std::string_view piece : fio_split_levels(m_search_text, m_list_separator)) {
        std::string dir(piece);
        push(dir);
    }
}

void FIO_FIND::push(std::string& dir) {
    FIO_CHECK(0 != dir.size());  // NOLINT(readability-container-size-empty): the text of its report
    if (!dir.ends_with(m_dir_separator) && !dir.ends_with(m_alt_dir_separator)) {
        dir += m_dir_separator;
    }
    m_dir_list.push_back(dir);
}

void FIO_FIND::add_subdirs() {
    if (!m_recursive) {
        return;
    }
    std::list<FIO_PATH> subdirs;
    for (const FIO_PATH& directory : m_paths) {
        if (directory.is_legal_length() && FIO_FILE_SYSTEM::is_directory(directory.access_fullpath())) {
            collect_subdirs(directory.access_fullpath(), subdirs);
        }
    }
    m_paths.splice(m_paths.end(), subdirs);
}

void FIO_FIND::make_path_absolute_if_relative(std::string* text) const {
    FIO_PATH path(*text);
    if (!m_results_base_dir.empty() && path.relative()) {
        make_path_absolute_if_relative(&path);
        *text = path.fullpath();
    }
}

void FIO_FIND::make_path_absolute_if_relative(FIO_PATH* path) const {
    if (!m_results_base_dir.empty() && !path->access_fullpath().empty() && path->relative()) {
        path->become_absolute(m_results_base_dir);
    }
}

// A listed name is never parsed as a path: "a:b" has no drive.
std::string FIO_FIND::listed_name_result(const char* name) const {
    FIO_PATH path("", name);
    make_path_absolute_if_relative(&path);
    return path.fullpath();
}

FIO_PATH FIO_FIND::find_below(const std::string& subdirectory, const std::string& name) const {
    for (const FIO_PATH& listed : m_paths) {
        if (!is_searchable(listed)) {
            continue;
        }
        FIO_PATH candidate(listed.full_directory() + subdirectory, name);
        if (!candidate.is_legal_length()) {
            continue;
        }
        if (!subdirectory.empty()) {
            candidate.become_simplified();
        }
        if (FIO_FILE_SYSTEM::exists(candidate)) {
            make_path_absolute_if_relative(&candidate);
            return candidate;
        }
    }
    return {};
}
