// What the writing and the reading stream buffer have in common.
#pragma once

#define ZLIB_CONST
#include <zlib.h>

#include <cstddef>
#include <optional>
#include <vector>

#include "trelk/nuk/ktl/ktl_aes.h"
#include "trelk/nuk/ktl/ktl_zstream.h"

// The size of the put area and of the get area.
inline constexpr size_t KTL_ZSTREAM_AREA_SIZE = 524288;

// zlib's window bits for a stream with its own wrapper and checksum, and for the bare data inside a gzip file.
inline constexpr int KTL_ZLIB_WINDOW_BITS = MAX_WBITS;
inline constexpr int KTL_GZIP_WINDOW_BITS = -MAX_WBITS;

// How the body of a file is encoded.
struct KTL_ZSTREAM_ENCODING {
    bool compressed;
    int window_bits;
    const unsigned char* key;  // null: not encrypted
    int key_length;
};

using KTL_ZSTREAM_BUFFER = std::vector<unsigned char>;

// Sizes `buffer` for `size` bytes and for the block that the cipher may write beyond them.
void ktl_zstream_allocate(KTL_ZSTREAM_BUFFER& buffer, size_t size);

// An empty zlib stream record that treats an exhausted heap as the rest of the framework does.
z_stream ktl_zstream_new_state();

// Sets `cipher` up afresh with the encoding's key.
void ktl_zstream_init_cipher(std::optional<KTL_AES>& cipher, KTL_AES::DIRECTION direction,
                             const KTL_ZSTREAM_ENCODING& encoding);

KTL_ZSTREAM_ERROR_ENUM ktl_zstream_error_of(int zlib_status);
