// The fixed values of a segment file. docs/nuk_pdb.md has the layout.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <string>

#include "trelk/nuk/clw/clw_compression_type.h"

static_assert(std::endian::native == std::endian::little, "values go into the file as they lie in memory");

inline constexpr int32_t PDB_FORMAT_VERSION = 25;
inline constexpr int16_t PDB_HEADER_COMPLETE = 0x0BAD;
inline constexpr int16_t PDB_HEADER_UNFINISHED = 0x1BAD;
inline constexpr const char* PDB_CORE_SIGNATURE = "da39a3ee5e6b4b0d3255bfef95601890afd80709";  // SHA-1 of nothing

// The low bits of a reference word. Above them stands a class index, or the distance from the last repeated object.
inline constexpr int32_t PDB_REFERENCE_EXTENDED = 1;  // an offset and the index of a root class follow
inline constexpr int32_t PDB_REFERENCE_REPEATED = 2;
inline constexpr int PDB_REFERENCE_FLAG_BITS = 2;

// The bytes that go to and from a device, or a codec, at a time.
inline constexpr size_t PDB_BUFFER_SIZE = 1 << 20;

struct PDB_COMPRESSION_INFO {
    bool is_enabled = false;
    CLW_COMPRESSION_TYPE type = CLW_ZLIB_COMPRESSION;
    uint32_t chunk_size = 0;
    int32_t level = 0;

    bool uses_blocks() const { return type >= CLW_LZ4_COMPRESSION && type <= CLW_ZSTD_COMPRESSION; }
    bool uses_stream() const {
        return type == CLW_ZLIB_COMPRESSION || type == CLW_LZMA_COMPRESSION || type == CLW_LIBLZMA_COMPRESSION;
    }
};

// Sizes are those before compression; ends are positions in the file.
struct PDB_HEADER {
    uint16_t m_size_of_header = 0;
    uint16_t m_end_of_header_pos = 0;
    std::string m_version_string;
    uint64_t m_size_of_body = 0;
    uint64_t m_end_of_body_pos = 0;
    uint64_t m_size_of_footer = 0;
    PDB_COMPRESSION_INFO m_compression_info;
    std::string m_core_signature;
    uint64_t m_end_of_footer = 0;
    uint64_t m_num_user_sections = 0;
};

// One line of the class table.
struct PDB_STORED_CLASS {
    uint16_t class_id = 0;
    uint32_t class_size = 0;
    uint32_t hash_value = 0;
    uint32_t number_of_instances = 0;
    uint32_t ptr_table_size = 0;
    std::string class_name;
};
