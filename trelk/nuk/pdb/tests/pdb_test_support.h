// Segments made from a function, and error messages that need no message library. The tests and the fuzz targets of
// segments share them.
#pragma once

#include <cstring>
#include <functional>
#include <sstream>
#include <string>

#include "trelk/nuk/err/err_exception.h"
#include "trelk/nuk/pdb/pdb_class_thunk.h"
#include "trelk/nuk/pdb/pdb_errc.h"
#include "trelk/nuk/pdb/pdb_io.h"

using ODB_SEGMENT = PDB_SEGMENT_TEMPLATE<PDB_ODB_SEG_BASE>;
using TRANSFER = std::function<void(ODB_SEGMENT&)>;

struct CODEC {
    CLW_COMPRESSION_TYPE type = CLW_ZLIB_COMPRESSION;
    int level = PDB_NO_COMPRESSION;
    uint32_t chunk_size = 64;
    const char* name = "";  // of a seed file, for instance
};

// Every codec of a segment, the plain one first.
inline constexpr CODEC CODECS[] = {
    {.name = "plain"},
    {CLW_ZLIB_COMPRESSION, 1, 64, "zlib"},
    {CLW_LZMA_COMPRESSION, 1, 64, "lzma"},
    {CLW_LZ4_COMPRESSION, 1, 64, "lz4"},
    {CLW_LZ4_HC_COMPRESSION, 3, 64, "lz4_hc"},
    {CLW_ZSTD_COMPRESSION, 1, 64, "zstd"},
    {CLW_LIBLZMA_COMPRESSION, 1, 64, "xz"},
};

inline thread_local const TRANSFER* t_transfer = nullptr;

inline void run_transfer(PDB_BASE_SEGMENT& segment, void*& /*root*/) {
    (*t_transfer)(pdb_segment_cast<ODB_SEGMENT>(segment));
}

inline void write_to(PDB_ARCHIVE&& archive, const TRANSFER& transfer, CODEC codec = {}) {
    void* root = nullptr;
    t_transfer = &transfer;
    pdb_write_ptr(archive, "", nullptr, run_transfer, root, codec.chunk_size, codec.level, codec.type);
}

inline void read_from(PDB_ARCHIVE&& archive, const TRANSFER& transfer, MEM_UTILS_CHUNK_ALLOC* chunks = nullptr) {
    void* root = nullptr;
    t_transfer = &transfer;
    pdb_read_ptr(archive, "", nullptr, run_transfer, root, chunks);
}

inline std::string write_segment(const TRANSFER& transfer, CODEC codec = {}) {
    std::stringstream stream;
    write_to(PDB_ARCHIVE(&stream), transfer, codec);
    return stream.str();
}

inline void read_segment(const std::string& file, const TRANSFER& transfer, MEM_UTILS_CHUNK_ALLOC* chunks = nullptr) {
    std::stringstream stream(file);
    read_from(PDB_ARCHIVE(&stream), transfer, chunks);
}

template <class T>
T value_at(const std::string& file, size_t position) {
    T value;
    std::memcpy(&value, file.data() + position, sizeof value);
    return value;
}

template <class T>
std::string patched(std::string file, size_t position, T value) {
    std::memcpy(file.data() + position, &value, sizeof value);
    return file;
}

inline size_t body_start(const std::string& file) {
    return value_at<uint16_t>(file, 14);
}

// The place of a header field, given as if the version text were empty.
inline size_t header_field(const std::string& file, size_t offset) {
    return offset + value_at<uint32_t>(file, 16) - 1;
}

inline std::string body_of(const std::string& file) {
    return file.substr(body_start(file), value_at<uint64_t>(file, header_field(file, 28)) - body_start(file));
}

// "<message number>|<first text>|<second text>" of the error that the action throws; empty when it throws none.
inline std::string failure_of(const std::function<void()>& action) {
    err_set_get_enumerated_msg_func([](MSG_ENUMERATED_POST_MSG number, const char* first, const char* second) {
        return BRENVOX_ERROR_MESSAGE(std::to_string(number) + "|" + (first ? first : "") + "|" +
                                     (second ? second : ""));
    });
    try {
        action();
    } catch (const BRENVOX_EXCEPTION& exception) {
        return BRENVOX_EXCEPTION(exception).message().to_string();
    }
    return "";
}
