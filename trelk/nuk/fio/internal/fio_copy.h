#pragma once

// Copies of single entries, by native name. An existing target stays whole until its successor is.

#include <string>

struct FIO_COPY_OPTIONS {
    bool overwrite = false;
    bool keep_time = false;
};

enum class FIO_COPY_RESULT {
    COPIED,
    TARGET_KEPT,  // it exists, and overwriting was not asked for
    SAME_FILE,
    FAILED,
};

// Copies a regular file, or the one that a link leads to.
FIO_COPY_RESULT fio_copy_file(const std::string& source, const std::string& target, FIO_COPY_OPTIONS options);

// Makes a link with the same content.
FIO_COPY_RESULT fio_copy_link(const std::string& source, const std::string& target, FIO_COPY_OPTIONS options);
