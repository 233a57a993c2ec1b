#pragma once

#include <cstdint>

#include "trelk/nuk/clw/clw_export.h"

// The codes are stored in files and must never change. 1 is not a code.
enum CLW_COMPRESSION_TYPE : int32_t {
    CLW_ZLIB_COMPRESSION = 0,
    CLW_LZMA_COMPRESSION = 2,
    CLW_LZ4_COMPRESSION = 3,
    CLW_LZ4_HC_COMPRESSION = 4,
    CLW_ZSTD_COMPRESSION = 5,
    CLW_LIBLZMA_COMPRESSION = 6,  // xz
};

// "zlib", "lzma", "lz4", "lz4_hc", "zstd" or "xz_liblzma". Any other code is an internal error.
CLW_EXPORT const char* clw_compression_type_debug_name(CLW_COMPRESSION_TYPE type);
