#include "trelk/nuk/ktl/internal/ktl_zstream_common.h"

#include <algorithm>
#include <cstdlib>

#include "trelk/nuk/ktl/internal/ktl_check.h"
#include "trelk/nuk/mem/mem_out_of_memory.h"

namespace {

constexpr size_t SMALLEST_ALLOCATION = 8;

void* zlib_allocate(void*, unsigned items, unsigned size) {
    void* memory = std::calloc(std::max(size_t{items} * size, SMALLEST_ALLOCATION), 1);
    if (memory == nullptr) {
        mem_out_of_memory();
    }
    return memory;
}

void zlib_release(void*, void* memory) {
    std::free(memory);
}

KTL_AES::KEY_LENGTH key_length_of(int bytes) {
    switch (bytes) {
        case 16:
            return KTL_AES::KEY_16_BYTES;
        case 24:
            return KTL_AES::KEY_24_BYTES;
        case 32:
            return KTL_AES::KEY_32_BYTES;
        default:
            KTL_FAIL("Bad key length, choose 16, 24, or 32");
    }
}

}  // namespace

void ktl_zstream_allocate(KTL_ZSTREAM_BUFFER& buffer, size_t size) {
    buffer.resize(size + KTL_MIN_ENCR_BLOCK_SIZE);
}

z_stream ktl_zstream_new_state() {
    z_stream state{};
    state.zalloc = zlib_allocate;
    state.zfree = zlib_release;
    return state;
}

void ktl_zstream_init_cipher(std::optional<KTL_AES>& cipher, KTL_AES::DIRECTION direction,
                             const KTL_ZSTREAM_ENCODING& encoding) {
    const int result = cipher.emplace().init(KTL_AES::ECB, direction, encoding.key, key_length_of(encoding.key_length));
    KTL_CHECK_TEXT(result == KTL_AES::SUCCESS, "Failed to initialize AES");
}

KTL_ZSTREAM_ERROR_ENUM ktl_zstream_error_of(int zlib_status) {
    switch (zlib_status) {
        case Z_OK:
        case Z_STREAM_END:
            return KTL_ZSTREAM_NO_ERROR;
        case Z_STREAM_ERROR:
            return KTL_ZSTREAM_STREAM_ERROR;
        case Z_DATA_ERROR:
            return KTL_ZSTREAM_DATA_ERROR;
        case Z_MEM_ERROR:
            return KTL_ZSTREAM_MEMORY_ERROR;
        case Z_BUF_ERROR:
            return KTL_ZSTREAM_BUFFER_ERROR;
        case Z_VERSION_ERROR:
            return KTL_ZSTREAM_VERSION_ERROR;
        default:
            return KTL_ZSTREAM_UNKNOWN_ERROR;
    }
}
