#pragma once

#include <boost/optional/optional_fwd.hpp>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "trelk/nuk/fio/fio_export.h"

enum FIO_EXTENSION_TYPE : int16_t;  // the enumerators are in fio_file_types.h
struct OSI_RESOLVED_NAME;           // complete in fio_resolved_name.h

// A path text, kept both whole and split into drive, directory, base name and extension:
//
//     FIO_PATH path("work\\src/top.v");  // directory "work/src/", base "top", extension "v"
//     path.extension("sv").cd("../rtl");  // "work/rtl/top.sv"
//
// Whatever follows the last separator is the file name, so the text of a directory needs its trailing separator.
// Both kinds of slash separate, a leading letter and ':' is a drive, and two equal leading slashes begin a network
// (UNC) path. A path is only text: it never looks at the disk, except to learn the current directory and in resolve().
//
// Length: a text of 1024 characters or more gives an empty path for which is_legal_length() is false. The setters do
// not measure; reading a path that has grown to the limit through an operation marked "guarded" is an internal error.
//
// A plain value: any number of threads may read one path while nobody changes it.
class FIO_EXPORT FIO_PATH {
public:
    // Every usable path text is shorter than this.
    static constexpr size_t LENGTH_LIMIT = 1024;
    static const char* const DEFAULT_PATH_FILTER;

    FIO_PATH() = default;
    FIO_PATH(const char* text);  // null counts as empty
    FIO_PATH(const std::string& text);
    // The directory needs no trailing separator. The name is cut at its last dot only: it is never read as a drive.
    FIO_PATH(const std::string& directory, const std::string& name);
    FIO_PATH(const FIO_PATH&) = default;
    FIO_PATH(FIO_PATH&& other) noexcept;  // leaves the source without a legal length
    ~FIO_PATH() = default;

    // Assigning a path resets the separator to '/' and makes the target valid. Assigning a text keeps the separator.
    FIO_PATH& operator=(const FIO_PATH& other);
    FIO_PATH& operator=(FIO_PATH&& other) noexcept;
    FIO_PATH& operator=(const char* text);
    FIO_PATH& operator=(const std::string& text);

    // ---- The whole text ----

    std::string fullpath() const;        // guarded
    operator std::string() const;        // guarded
    operator const char*() const;        // guarded; valid until the path changes
    std::string full_directory() const;  // guarded; drive and directory
    const std::string& access_fullpath() const { return m_fullpath; }
    bool is_legal_length() const { return m_valid && m_fullpath.size() < LENGTH_LIMIT; }

    // ---- Components ----

    std::string drive() const;      // the letter, without ':'
    std::string directory() const;  // guarded; with its trailing separator
    std::string base() const;       // guarded; empty for ".hidden", which is all extension
    std::string extension() const;  // without the dot
    std::string filename() const;   // guarded; base and extension

    bool has_drive() const { return !m_drive.empty(); }
    bool has_directory() const { return !m_directory.empty(); }
    bool has_extension() const { return !m_extension.empty(); }
    // True when there is a directory and no file name.
    bool directory_path() const { return has_directory() && m_base.empty() && m_extension.empty(); }
    bool absolute() const;
    bool relative() const { return !absolute(); }
    bool unc() const { return is_unc_path(m_directory); }

    char path_separator() const { return m_path_separator; }
    char drive_separator() const { return ':'; }

    // ---- Directory levels: "/a/b/f" has the two levels "a" and "b" ----

    int levels() const;
    bool legal(int index) const { return index >= 0 && index < levels(); }
    std::string operator[](int index) const;  // guarded; empty for an index that is not legal
    std::string tail() const;                 // guarded; the last level

    // ---- Setters ----

    // Takes the first character as the letter; an empty text removes the drive. A network path stays as it is.
    FIO_PATH& drive(const std::string& text);
    FIO_PATH& drive(char letter);
    FIO_PATH& directory(const std::string& text);
    FIO_PATH& base(const std::string& text);
    // A directory part of the name is appended to the directory, and a drive in it replaces the drive.
    FIO_PATH& filename(const std::string& name);
    // Replaces the last level, or adds one where there is none. An empty level changes nothing.
    FIO_PATH& tail(const std::string& level);
    FIO_PATH& path_separator(char separator);
    // Turns every '/' into a backslash, until the next change of the path.
    FIO_PATH& change_path_separators_for_windows_api();

    // Replace the extension by one or two parts: ("tar", "gz") gives ".tar.gz". A text gets its dot when it lacks
    // one, and FIO_EXTENSION_NONE adds nothing. An empty first text, or FIO_EXTENSION_NONE before a text, removes the
    // extension.
    FIO_PATH& extension(const std::string& ext, const std::string& second = {});
    FIO_PATH& extension(const std::string& ext, FIO_EXTENSION_TYPE type);
    FIO_PATH& extension(FIO_EXTENSION_TYPE first, FIO_EXTENSION_TYPE second = FIO_EXTENSION_TYPE{-1});
    FIO_PATH& extension(FIO_EXTENSION_TYPE type, const std::string& second);
    FIO_PATH& no_extension();

    // ---- Normal forms (all guarded) ----

    // Resolves the "." and ".." levels, a final one included. A path without a directory stays as it is.
    void flatten();
    // The same, but while the environment variable "fio_old_simplify" is set the whole text is split anew first.
    void become_simplified();
    // Puts a relative path under the base (empty: the current directory) and simplifies it. A path without a drive
    // takes the drive of the base. A result that would be too long leaves an empty path without a legal length.
    void become_absolute(const std::string& base = {});
    // Changes drive and directory the way a shell does; the file name stays.
    FIO_PATH& cd(std::string text);
    // The way from the directory to this path. Only absolute local paths on one drive can be related: otherwise the
    // result is the full text. Against the root directory the result keeps its leading separator.
    std::string get_relative_to(const std::string& directory) const;

    // ---- Comparison (guarded) ----
    // Compares the simplified, absolute texts. Letter case is ignored only between two paths that have a drive or a
    // network prefix; other paths are ordered without regard to case first, and then by their bytes.

    bool operator==(const FIO_PATH& other) const;
    bool operator==(const std::string& text) const { return *this == FIO_PATH(text); }
    bool operator==(const char* text) const { return *this == FIO_PATH(text); }
    bool operator<(const FIO_PATH& other) const;
    bool operator<(const std::string& text) const { return *this < FIO_PATH(text); }
    bool operator<(const char* text) const { return *this < FIO_PATH(text); }

    // ---- Plain texts ----

    static char default_path_separator() { return '/'; }
    static bool is_path_length_within_operating_system_limits(uint64_t length) { return length < LENGTH_LIMIT; }
    static bool is_path_length_within_operating_system_limits(const std::string& text) {
        return text.size() < LENGTH_LIMIT;
    }
    static bool is_unc_path(const char* text);
    static bool is_unc_path(const std::string& text);
    static bool is_dot_directory(const std::string& text) { return text == "." || text == ".."; }
    // Like strcmp, but blind to the case of ASCII letters.
    static int os_specific_comparison(const char* a, const char* b);

    // The absolute name under which the operating system knows the text, or no value when it can name nothing here.
    // Callers include <boost/optional.hpp>.
    static boost::optional<std::string> canonical(const std::string& text);

    // Where the path leads on the disk, its kind and its owner; callers include fio_resolved_name.h.
    std::optional<OSI_RESOLVED_NAME> resolve() const;

    // Translate between a mapped network drive and its share. Linux maps no drives, so both return false and leave
    // their output alone.
    static bool convert_path_with_drive_to_unc(const char* text, std::string& unc);
    static bool convert_unc_to_path_with_drive(const char* text, std::string& path);

private:
    enum FILE_COMPONENTS { COMPONENT_DRIVE = 1, COMPONENT_DIRECTORY = 2, COMPONENT_BASE = 4, COMPONENT_EXTENSION = 8 };

    void split_full_path(const char* text);
    FIO_PATH& make_path(FILE_COMPONENTS component, std::string_view text);
    void store_directory(std::string_view text);
    void rebuild_fullpath();
    std::string sync_path_separators(std::string_view text) const;
    std::string get_path_components(int mask) const;
    const std::string& guarded_fullpath() const;

    std::string m_fullpath;   // always the join of the four components
    std::string m_drive;      // empty, or a letter and ':'
    std::string m_directory;  // empty, or ends with a separator
    std::string m_base;
    std::string m_extension;  // with its dot
    char m_path_separator = '/';
    bool m_valid = true;
};
