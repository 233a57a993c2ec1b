#pragma once

#include <string>

#include "trelk/nuk/fio/fio_export.h"
#include "trelk/nuk/fio/fio_path.h"

// What the directory iterators deliver: a path text, and whether it names a directory or a link to one.
class FIO_EXPORT FIO_DIRECTORY_ENTRY {
public:
    // The iterator's directory text and the entry's name, with a separator between them. Valid until the entry changes.
    const char* get_filename() const { return m_filename.c_str(); }
    bool is_directory() const { return m_is_dir; }
    FIO_PATH derive_path() const;

    void set_filename(const char* text, bool is_directory);
    void reset();

private:
    bool m_is_dir = false;
    std::string m_filename;
};
