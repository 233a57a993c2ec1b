#pragma once

#include <fstream>
#include <string>

#include "trelk/nuk/gen/gen_export.h"

// Opens `buffer` on a path text of the framework. False when that fails or the path names a directory.
GEN_EXPORT bool gen_open_file_buffer(std::filebuf& buffer, const char* path, std::ios_base::openmode mode);

// The share flag that denies nothing. Files are always shared here, so the streams accept any flag and ignore it.
inline constexpr int GEN_SHARE_DENY_NONE = 64;

// A standard file stream that takes the framework's path texts, with either kind of separator. It differs from its
// base in two more ways: opening a directory sets the fail bit, and open() on an open stream does nothing at all.
// Text mode translates no line ends.
template <class STREAM, std::ios_base::openmode DEFAULT_MODE, std::ios_base::openmode ADDED_MODE>
class GEN_FILE_STREAM : public STREAM {
public:
    GEN_FILE_STREAM() = default;

    explicit GEN_FILE_STREAM(const char* path, std::ios_base::openmode mode = DEFAULT_MODE,
                             int protection = GEN_SHARE_DENY_NONE) {
        open(path, mode, protection);
    }

    explicit GEN_FILE_STREAM(const std::string& path, std::ios_base::openmode mode = DEFAULT_MODE,
                             int protection = GEN_SHARE_DENY_NONE) {
        open(path, mode, protection);
    }

    void open(const char* path, std::ios_base::openmode mode = DEFAULT_MODE, int /*protection*/ = GEN_SHARE_DENY_NONE) {
        if (this->is_open()) {
            return;
        }
        if (gen_open_file_buffer(*this->rdbuf(), path, mode | ADDED_MODE)) {
            this->clear();
        } else {
            this->setstate(std::ios_base::failbit);
        }
    }

    void open(const std::string& path, std::ios_base::openmode mode = DEFAULT_MODE,
              int protection = GEN_SHARE_DENY_NONE) {
        open(path.c_str(), mode, protection);
    }
};

namespace std {

class vystra_ifstream : public GEN_FILE_STREAM<ifstream, ios_base::in, ios_base::in> {
public:
    using GEN_FILE_STREAM::GEN_FILE_STREAM;
};

class vystra_ofstream : public GEN_FILE_STREAM<ofstream, ios_base::out, ios_base::out> {
public:
    using GEN_FILE_STREAM::GEN_FILE_STREAM;
};

class vystra_fstream : public GEN_FILE_STREAM<fstream, ios_base::in | ios_base::out, ios_base::openmode{}> {
public:
    using GEN_FILE_STREAM::GEN_FILE_STREAM;
};

}  // namespace std
