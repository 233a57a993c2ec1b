#include "trelk/nuk/clw/clw_compression_stream.h"

#include <fmt/core.h>

#include <cstdlib>

#include "trelk/nuk/clw/internal/clw_check.h"
#include "trelk/nuk/clw/internal/clw_liblzma_stream.h"
#include "trelk/nuk/clw/internal/clw_lzma18_stream.h"
#include "trelk/nuk/clw/internal/clw_zlib_stream.h"
#include "trelk/nuk/mem/mem_out_of_memory.h"

const char* clw_compression_type_debug_name(CLW_COMPRESSION_TYPE type) {
    switch (type) {
        case CLW_ZLIB_COMPRESSION:
            return "zlib";
        case CLW_LZMA_COMPRESSION:
            return "lzma";
        case CLW_LZ4_COMPRESSION:
            return "lz4";
        case CLW_LZ4_HC_COMPRESSION:
            return "lz4_hc";
        case CLW_ZSTD_COMPRESSION:
            return "zstd";
        case CLW_LIBLZMA_COMPRESSION:
            return "xz_liblzma";
    }
    CLW_FAIL(fmt::format("Unrecognised compresion type {}", static_cast<int>(type)).c_str());
}

void* CLW_COMPRESSION_STREAM::compression_alloc_size_t(void* /*opaque*/, size_t count, size_t size) {
    constexpr size_t SMALLEST_BLOCK = 8;  // a codec would take the null of an empty block for a failure
    void* memory = count == 0 || size == 0 ? std::calloc(1, SMALLEST_BLOCK) : std::calloc(count, size);
    if (memory == nullptr) {
        mem_out_of_memory();
    }
    return memory;
}

void* CLW_COMPRESSION_STREAM::compression_alloc_uint(void* opaque, unsigned int count, unsigned int size) {
    return compression_alloc_size_t(opaque, count, size);
}

void CLW_COMPRESSION_STREAM::compression_free(void* /*opaque*/, void* memory) {
    std::free(memory);
}

CLW_COMPRESSION_STREAM* CLW_COMPRESSION_STREAM_FACTORY::create_stream(CLW_COMPRESSION_TYPE type) {
    switch (type) {
        case CLW_ZLIB_COMPRESSION:
            return new CLW_ZLIB_STREAM;
        case CLW_LZMA_COMPRESSION:
            return new CLW_LZMA18_STREAM;
        case CLW_LIBLZMA_COMPRESSION:
            return new CLW_LIBLZMA_STREAM;
        default:
            CLW_FAIL(fmt::format("Encounter invalid compression type: {}", static_cast<int>(type)).c_str());
    }
}

int CLW_COMPRESSION_STREAM_FACTORY::initialize_liblzma_encoder(CLW_COMPRESSION_STREAM& stream, const lzma_mt& options) {
    CLW_CHECK(stream.get_compression_type() == CLW_LIBLZMA_COMPRESSION);
    return static_cast<CLW_LIBLZMA_STREAM&>(stream).init_threaded_encoder(options);
}
