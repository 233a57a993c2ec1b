// The members of FIO_PATH that simplify, anchor, relate and compare paths.

#include <boost/optional.hpp>
#include <cstdlib>
#include <vector>

#include "trelk/nuk/fio/fio_file_system.h"
#include "trelk/nuk/fio/fio_path.h"
#include "trelk/nuk/fio/internal/fio_path_text.h"
#include "trelk/nuk/osi/osi_native_path.h"

namespace {

enum class ANCHOR { NONE, ROOT, NETWORK };

// The directory text that is left of the levels once "." and ".." have been applied.
std::string resolve_levels(std::vector<std::string_view> levels, ANCHOR anchor, char separator) {
    size_t kept = 0;
    for (const std::string_view level : levels) {
        if (level == ".") {
            continue;
        }
        const bool can_climb = kept > 0 && levels[kept - 1] != "..";
        if (level != ".." || (!can_climb && anchor == ANCHOR::NONE)) {
            levels[kept++] = level;
        } else if (can_climb) {
            --kept;
        }
        if (kept == 0 && anchor == ANCHOR::NETWORK) {
            anchor = ANCHOR::ROOT;  // above the server, the next level is no server name
        }
    }
    levels.resize(kept);

    std::string directory(anchor == ANCHOR::NONE ? 0 : anchor == ANCHOR::ROOT ? 1 : FIO_UNC_PREFIX_LENGTH, separator);
    if (anchor == ANCHOR::NONE && !levels.empty() && fio_starts_with_drive(levels.front())) {
        levels.insert(levels.begin(), ".");  // or the text would read as having a drive
    }
    for (const std::string_view level : levels) {
        directory.append(level) += separator;
    }
    return directory;
}

bool ignores_case(const FIO_PATH& path) {
    return path.has_drive() || path.unc();
}

bool equal_ignoring_case(const std::string& a, const std::string& b) {
    return FIO_PATH::os_specific_comparison(a.c_str(), b.c_str()) == 0;
}

FIO_PATH normalised(const FIO_PATH& path) {
    FIO_PATH simplified(path.fullpath());
    simplified.become_simplified();
    FIO_PATH anchored = simplified;
    anchored.become_absolute();
    // Paths that grow too long under the current directory must not all become the same empty path.
    return anchored.is_legal_length() ? anchored : simplified;
}

int compare_normalised(const FIO_PATH& left, const FIO_PATH& right) {
    const FIO_PATH a = normalised(left);
    const FIO_PATH b = normalised(right);
    if (ignores_case(a) && ignores_case(b)) {
        return FIO_PATH::os_specific_comparison(a, b);
    }
    return fio_compare_names(a.access_fullpath(), b.access_fullpath());
}

bool can_be_related(const FIO_PATH& a, const FIO_PATH& b) {
    return a.absolute() && b.absolute() && !a.unc() && !b.unc() &&
           (!a.has_drive() || !b.has_drive() || equal_ignoring_case(a.drive(), b.drive()));
}

size_t count_shared_levels(const std::vector<std::string_view>& a, const std::vector<std::string_view>& b,
                           bool ignore_case) {
    size_t shared = 0;
    while (
        shared < a.size() && shared < b.size() &&
        (ignore_case ? equal_ignoring_case(std::string(a[shared]), std::string(b[shared])) : a[shared] == b[shared])) {
        ++shared;
    }
    return shared;
}

}  // namespace

void FIO_PATH::flatten() {
    if (!has_directory()) {
        return;
    }
    std::string name = filename();
    if (!m_directory.ends_with(m_path_separator) || !fio_directory_part(name).empty()) {
        split_full_path(m_fullpath.c_str());  // some separators are not where the components have them
        name = filename();
    }

    const ANCHOR anchor = unc() ? ANCHOR::NETWORK : absolute() ? ANCHOR::ROOT : ANCHOR::NONE;
    const size_t prefix = anchor == ANCHOR::NETWORK ? FIO_UNC_PREFIX_LENGTH : 0;
    auto pieces = fio_split_levels(std::string_view(m_directory).substr(prefix), m_path_separator);
    if (is_dot_directory(name)) {
        pieces.emplace_back(name);
        m_base.clear();
        m_extension.clear();
    }
    std::string resolved = resolve_levels(std::move(pieces), anchor, m_path_separator);
    if (resolved.empty() && fio_starts_with_drive(name)) {
        resolved = ".";
    }
    make_path(COMPONENT_DIRECTORY, resolved);
    guarded_fullpath();
}

void FIO_PATH::become_simplified() {
    if (has_directory() && std::getenv("fio_old_simplify")) {
        split_full_path(guarded_fullpath().c_str());
    }
    flatten();
}

void FIO_PATH::become_absolute(const std::string& base) {
    if (unc() || has_drive()) {
        return;
    }
    const std::string anchor = base.empty() ? FIO_FILE_SYSTEM::get_current_directory() : base;
    if (relative() && !anchor.empty()) {
        split_full_path(fio_join_name(anchor, guarded_fullpath()).c_str());
        become_simplified();
    }
    if (!has_drive() && fio_starts_with_drive(anchor)) {
        drive(anchor);
    }
}

FIO_PATH& FIO_PATH::cd(std::string text) {
    text = sync_path_separators(text);
    if (fio_starts_with_drive(text)) {
        drive(text);
        text.erase(0, FIO_DRIVE_LENGTH);
    }
    if (!text.empty()) {
        const bool is_anchored = text.starts_with(m_path_separator) || is_unc_path(text);
        make_path(COMPONENT_DIRECTORY, is_anchored ? text : m_directory + text);
        become_simplified();
    }
    return *this;
}

std::string FIO_PATH::get_relative_to(const std::string& directory) const {
    const FIO_PATH path(guarded_fullpath());
    FIO_PATH origin(fio_join_name(directory, ""));
    if (!can_be_related(path, origin)) {
        return m_fullpath;
    }
    origin.flatten();  // a "." or ".." of the origin is no level to climb out of
    const auto own_levels = fio_split_levels(path.m_directory, default_path_separator());
    const auto origin_levels = fio_split_levels(origin.m_directory, default_path_separator());
    if (origin_levels.empty()) {
        return path.m_directory + path.filename();
    }

    const size_t shared = count_shared_levels(own_levels, origin_levels, path.has_drive() && origin.has_drive());
    std::string result;
    for (size_t level = shared; level < origin_levels.size(); ++level) {
        result.append("..") += m_path_separator;
    }
    for (size_t level = shared; level < own_levels.size(); ++level) {
        result.append(own_levels[level]) += default_path_separator();
    }
    result += path.filename();
    return fio_starts_with_drive(result) ? "./" + result : result;
}

bool FIO_PATH::operator==(const FIO_PATH& other) const {
    const std::string name = FIO_PATH(guarded_fullpath()).filename();
    const std::string other_name = FIO_PATH(other.guarded_fullpath()).filename();
    // Simplification changes no name but "." and "..", so most unequal paths are told apart without it.
    if (!is_dot_directory(name) && !is_dot_directory(other_name) && !equal_ignoring_case(name, other_name)) {
        return false;
    }
    return compare_normalised(*this, other) == 0;
}

bool FIO_PATH::operator<(const FIO_PATH& other) const {
    return compare_normalised(*this, other) < 0;
}

boost::optional<std::string> FIO_PATH::canonical(const std::string& text) {
    std::string native = osi_native_path(text);
    if (native.empty()) {
        return boost::none;
    }
    return native;
}

bool FIO_PATH::convert_path_with_drive_to_unc(const char* /*text*/, std::string& /*unc*/) {
    return false;
}

bool FIO_PATH::convert_unc_to_path_with_drive(const char* /*text*/, std::string& /*path*/) {
    return false;
}
