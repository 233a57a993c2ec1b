#pragma once

#include <list>
#include <string>
#include <vector>

#include "trelk/nuk/fio/fio_export.h"
#include "trelk/nuk/fio/fio_find_data.h"
#include "trelk/nuk/fio/fio_path.h"

// Finds files by name or wildcard in an ordered list of directories, or steps through the matches of one pattern:
//
//     FIO_PATH top = FIO_FIND("rtl;/opt/lib").find_first("top.v");
//
//     FIO_FIND scripts("tcl/*.tcl");
//     for (std::string name = scripts.find_first(); !name.empty(); name = scripts.find_next()) { ... }
//
// Missing directories are skipped, and finding nothing gives an empty result. A recursive finder also searches every
// subdirectory, after all the listed directories; it collects them on construction and in init(), which throw
// boost::filesystem::filesystem_error when one cannot be read. Not thread-safe.
class FIO_EXPORT FIO_FIND {
public:
    // Each directory ends with its separator.
    explicit FIO_FIND(const std::list<FIO_PATH>& dirs, bool recursive = false);
    // The text is either directories separated by ';' or the pattern for find_first() and find_next().
    explicit FIO_FIND(std::string text, bool recursive = false);
    FIO_FIND(const FIO_FIND&) = delete;
    FIO_FIND& operator=(const FIO_FIND&) = delete;
    ~FIO_FIND();

    // Replace the directories of every search but find(), which keeps those given on construction.
    void init(const std::string& text);
    void init(const std::list<FIO_PATH>& dirs);
    // The directories in search order, for reading and changing.
    std::list<FIO_PATH>* get_paths() { return &m_paths; }

    // Relative results are made absolute against this directory from now on. Null or empty ends that, a relative
    // directory is ignored; both return false.
    bool set_directory_for_results_to_become_absolute_to(const char* dir);

    // The first existing directory text + name. A name with wildcards comes back as the pattern, not as a match.
    std::string find(const std::string& name);
    // The first file of that name; a directory part of the name is ignored.
    FIO_PATH find_first(const std::string& name);
    // The same, but the directory part of a relative path is followed from each directory.
    FIO_PATH find_first_relative_path(const FIO_PATH& path);
    // Collects every match of name.extension, by directory and then by extension, duplicates included. Empties
    // `matches` first unless `append` is set. True when this call found something. The last flag has no effect.
    bool find_all(const std::string& name, const std::vector<std::string>& extensions, std::list<FIO_PATH>* matches,
                  bool append = false, bool = false);

    // The names, without directory, that match the text as a pattern; an empty text ends them.
    std::string find_first();
    std::string find_next();
    // 0, or -1 when no listing is open.
    int find_close();

private:
    void parse_dirs();
    void push(std::string& dir);
    void add_subdirs();
    void make_path_absolute_if_relative(std::string* text) const;
    void make_path_absolute_if_relative(FIO_PATH* path) const;
    std::string listed_name_result(const char* name) const;
    FIO_PATH find_below(const std::string& subdirectory, const std::string& name) const;

    std::string m_search_text;
    std::list<std::string> m_dir_list;  // the untrimmed pieces of the text, for find()
    const char m_list_separator = ';';
    const char m_dir_separator = '/';
    const char m_alt_dir_separator = '\\';
    std::string m_results_base_dir;
    std::list<FIO_PATH> m_paths;
    FIO_FIND_HANDLE m_find_handle = FIO_INVALID_FIND_HANDLE;
    bool m_recursive;
};
