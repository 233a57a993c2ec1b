#include "trelk/nuk/fio/fio_path.h"

#include <algorithm>
#include <utility>

#include "trelk/nuk/fio/fio_file_ext_type_info.h"
#include "trelk/nuk/fio/internal/fio_check.h"
#include "trelk/nuk/fio/internal/fio_path_text.h"
#include "trelk/nuk/mem/mem_string.h"

namespace {

[[noreturn]] void report_path_too_long(const std::string& text) {
    std::string message;
    MEM_DETAIL::stl_raw_sprintf(&message, "Path name is too long -- must be shorter than %d characters",
                                static_cast<int>(FIO_PATH::LENGTH_LIMIT));
    message += "\nPath (length " + std::to_string(text.size()) + "): " + text + "\n";
    FIO_FAIL(message.c_str());
}

std::string with_dot(const std::string& extension) {
    return extension.empty() || extension.starts_with('.') ? extension : '.' + extension;
}

}  // namespace

const char* const FIO_PATH::DEFAULT_PATH_FILTER = ".*";

FIO_PATH::FIO_PATH(const char* text) {
    split_full_path(text);
}

FIO_PATH::FIO_PATH(const std::string& text) : FIO_PATH(text.c_str()) {}

FIO_PATH::FIO_PATH(const std::string& directory, const std::string& name) {
    m_drive = fio_starts_with_drive(directory) ? directory.substr(0, FIO_DRIVE_LENGTH) : "";
    store_directory(sync_path_separators(directory).substr(m_drive.size()));
    const std::string synced_name = sync_path_separators(name);
    m_base = synced_name.substr(0, synced_name.rfind('.'));
    m_extension = synced_name.substr(m_base.size());
    rebuild_fullpath();
}

FIO_PATH::FIO_PATH(FIO_PATH&& other) noexcept
    : m_fullpath(std::move(other.m_fullpath)),
      m_drive(std::move(other.m_drive)),
      m_directory(std::move(other.m_directory)),
      m_base(std::move(other.m_base)),
      m_extension(std::move(other.m_extension)),
      m_path_separator(other.m_path_separator),
      m_valid(std::exchange(other.m_valid, false)) {}

FIO_PATH& FIO_PATH::operator=(const FIO_PATH& other) {
    if (this != &other) {
        *this = FIO_PATH(other);
    }
    return *this;
}

FIO_PATH& FIO_PATH::operator=(FIO_PATH&& other) noexcept {
    if (this != &other) {
        m_fullpath = std::move(other.m_fullpath);
        m_drive = std::move(other.m_drive);
        m_directory = std::move(other.m_directory);
        m_base = std::move(other.m_base);
        m_extension = std::move(other.m_extension);
        m_path_separator = default_path_separator();
        m_valid = true;
        other.m_valid = false;
    }
    return *this;
}

FIO_PATH& FIO_PATH::operator=(const char* text) {
    split_full_path(text);
    return *this;
}

FIO_PATH& FIO_PATH::operator=(const std::string& text) {
    return *this = text.c_str();
}

std::string FIO_PATH::fullpath() const {
    return guarded_fullpath();
}

FIO_PATH::operator std::string() const {
    return guarded_fullpath();
}

FIO_PATH::operator const char*() const {
    return guarded_fullpath().c_str();
}

std::string FIO_PATH::full_directory() const {
    return get_path_components(COMPONENT_DRIVE | COMPONENT_DIRECTORY);
}

std::string FIO_PATH::drive() const {
    return m_drive.substr(0, 1);
}

std::string FIO_PATH::directory() const {
    return get_path_components(COMPONENT_DIRECTORY);
}

std::string FIO_PATH::base() const {
    return get_path_components(COMPONENT_BASE);
}

std::string FIO_PATH::extension() const {
    return m_extension.substr(m_extension.starts_with('.') ? 1 : 0);
}

std::string FIO_PATH::filename() const {
    return get_path_components(COMPONENT_BASE | COMPONENT_EXTENSION);
}

bool FIO_PATH::absolute() const {
    return has_drive() || m_directory.starts_with(m_path_separator) || unc();
}

int FIO_PATH::levels() const {
    return static_cast<int>(fio_split_levels(m_directory, m_path_separator).size());
}

std::string FIO_PATH::operator[](int index) const {
    guarded_fullpath();
    const auto all = fio_split_levels(m_directory, m_path_separator);
    return index >= 0 && index < std::ssize(all) ? std::string(all[static_cast<size_t>(index)]) : std::string();
}

std::string FIO_PATH::tail() const {
    return (*this)[levels() - 1];
}

FIO_PATH& FIO_PATH::drive(const std::string& text) {
    return make_path(COMPONENT_DRIVE, text);
}

FIO_PATH& FIO_PATH::drive(char letter) {
    return make_path(COMPONENT_DRIVE, std::string_view(&letter, 1));
}

FIO_PATH& FIO_PATH::directory(const std::string& text) {
    return make_path(COMPONENT_DIRECTORY, text);
}

FIO_PATH& FIO_PATH::base(const std::string& text) {
    return make_path(COMPONENT_BASE, text);
}

FIO_PATH& FIO_PATH::filename(const std::string& name) {
    // NOLINTNEXTLINE(performance-unnecessary-copy-initialization): the argument may be our own full text
    const std::string text = name;
    const FIO_PATH_PARTS parts = fio_split_path_text(text);
    if (!text.empty()) {
        m_valid = parts.valid;
    }
    if (!parts.drive.empty()) {
        make_path(COMPONENT_DRIVE, parts.drive);
    }
    if (!parts.directory.empty()) {
        // Under the root, a doubled separator would read as a network prefix.
        std::string_view below = parts.directory;
        if (has_directory()) {
            below.remove_prefix(std::min(below.find_first_not_of("/\\"), below.size()));
        }
        store_directory(m_directory + std::string(below));
    }
    m_base = parts.base;
    return make_path(COMPONENT_EXTENSION, parts.extension);
}

FIO_PATH& FIO_PATH::tail(const std::string& level) {
    if (level.empty()) {
        return *this;
    }
    const std::string current = sync_path_separators(m_directory);
    const size_t prefix = unc() ? FIO_UNC_PREFIX_LENGTH : 0;
    const auto all = fio_split_levels(std::string_view(current).substr(prefix), m_path_separator);
    const size_t kept = all.empty() ? current.size() : static_cast<size_t>(all.back().data() - current.data());
    return make_path(COMPONENT_DIRECTORY, current.substr(0, kept) + level);
}

FIO_PATH& FIO_PATH::path_separator(char separator) {
    std::ranges::replace(m_directory, std::exchange(m_path_separator, separator), separator);
    return make_path(COMPONENT_DIRECTORY, m_directory);
}

FIO_PATH& FIO_PATH::change_path_separators_for_windows_api() {
    std::ranges::replace(m_fullpath, '/', '\\');
    std::ranges::replace(m_directory, '/', '\\');
    return *this;
}

FIO_PATH& FIO_PATH::extension(const std::string& ext, const std::string& second) {
    return ext.empty() ? no_extension() : make_path(COMPONENT_EXTENSION, with_dot(ext) + with_dot(second));
}

FIO_PATH& FIO_PATH::extension(const std::string& ext, FIO_EXTENSION_TYPE type) {
    return extension(ext, fio_get_extension_string(type));
}

FIO_PATH& FIO_PATH::extension(FIO_EXTENSION_TYPE first, FIO_EXTENSION_TYPE second) {
    return extension(std::string(fio_get_extension_string(first)) + fio_get_extension_string(second));
}

FIO_PATH& FIO_PATH::extension(FIO_EXTENSION_TYPE type, const std::string& second) {
    return type == FIO_EXTENSION_NONE ? no_extension() : extension(fio_get_extension_string(type) + with_dot(second));
}

FIO_PATH& FIO_PATH::no_extension() {
    return make_path(COMPONENT_EXTENSION, "");
}

bool FIO_PATH::is_unc_path(const char* text) {
    return fio_is_unc_text(fio_text_or_empty(text));
}

bool FIO_PATH::is_unc_path(const std::string& text) {
    return fio_is_unc_text(text);
}

int FIO_PATH::os_specific_comparison(const char* a, const char* b) {
    while (*a != '\0' && fio_ascii_lower(*a) == fio_ascii_lower(*b)) {
        ++a;
        ++b;
    }
    return static_cast<unsigned char>(fio_ascii_lower(*a)) - static_cast<unsigned char>(fio_ascii_lower(*b));
}

// The text may be our own full text, which is therefore rebuilt last.
void FIO_PATH::split_full_path(const char* text) {
    FIO_PATH_PARTS parts = fio_split_path_text(fio_text_or_empty(text));
    if (text && *text != '\0') {
        m_valid = parts.valid;
    }
    while (!parts.drive.empty() && fio_is_unc_text(parts.directory)) {
        parts.directory.remove_prefix(1);
    }
    m_drive = parts.drive;
    m_base = parts.base;
    m_extension = parts.extension;
    store_directory(parts.directory);
    rebuild_fullpath();
}

FIO_PATH& FIO_PATH::make_path(FILE_COMPONENTS component, std::string_view text) {
    switch (component) {
        case COMPONENT_DRIVE:
            if (!unc()) {
                m_drive = text.empty() ? std::string() : std::string{text.front(), drive_separator()};
            }
            break;
        case COMPONENT_DIRECTORY:
            store_directory(text);
            break;
        case COMPONENT_BASE:
            m_base = text;
            break;
        case COMPONENT_EXTENSION:
            m_extension = text;
            break;
    }
    if (has_directory() && !m_directory.ends_with(m_path_separator)) {
        store_directory(m_directory);  // it was left with the other kind of slash
    }
    rebuild_fullpath();
    return *this;
}

void FIO_PATH::store_directory(std::string_view text) {
    m_directory = sync_path_separators(text);
    if (unc()) {
        m_drive.clear();
    }
    if (has_directory() && !m_directory.ends_with(m_path_separator)) {
        m_directory += m_path_separator;
    }
}

void FIO_PATH::rebuild_fullpath() {
    fio_join_path_text({m_drive, m_directory, m_base, m_extension}, m_fullpath);
}

std::string FIO_PATH::sync_path_separators(std::string_view text) const {
    const char separator = m_path_separator;
    const char other_slash = separator == '/' ? '\\' : '/';
    const size_t prefix = fio_is_unc_text(text) ? FIO_UNC_PREFIX_LENGTH : 0;
    std::string synced(text);
    char* out = synced.data() + prefix;
    bool after_separator = false;
    for (const char character : text.substr(prefix)) {
        const bool is_separator = character == separator || character == other_slash;
        if (!is_separator || !after_separator) {
            *out++ = is_separator ? separator : character;
        }
        after_separator = is_separator;
    }
    synced.resize(static_cast<size_t>(out - synced.data()));
    return synced;
}

std::string FIO_PATH::get_path_components(int mask) const {
    guarded_fullpath();
    const std::pair<FILE_COMPONENTS, const std::string&> components[] = {{COMPONENT_DRIVE, m_drive},
                                                                         {COMPONENT_DIRECTORY, m_directory},
                                                                         {COMPONENT_BASE, m_base},
                                                                         {COMPONENT_EXTENSION, m_extension}};
    std::string text;
    for (const auto& [component, part] : components) {
        if ((mask & component) != 0) {
            text += part;
        }
    }
    return text;
}

const std::string& FIO_PATH::guarded_fullpath() const {
    if (!fio_is_within_limit(m_fullpath)) {
        report_path_too_long(m_fullpath);
    }
    return m_fullpath;
}
