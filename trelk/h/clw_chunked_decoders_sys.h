// Decoders for the blocks of clw_chunked_encoders_sys.h. No input can make them leave their buffers.
// A user links LZ4 and Zstandard.
#pragma once

#include <lz4.h>
#include <zstd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <span>

#include "trelk/h/brenvox_check_sys.h"

// A decompressor gives the largest size of a compressed chunk, and the size of a block decoded, or nothing for a bad
// one.
class CLW_LZ4_DECOMPRESSOR {
public:
    static size_t bound(uint32_t size) { return LZ4_COMPRESSBOUND(size); }

    std::optional<size_t> decompress(std::span<const std::byte> in, std::span<std::byte> out) const {
        const int size =
            LZ4_decompress_safe(reinterpret_cast<const char*>(in.data()), reinterpret_cast<char*>(out.data()),
                                static_cast<int>(in.size()), static_cast<int>(out.size()));
        return size < 0 ? std::nullopt : std::optional<size_t>(size);
    }
};

class CLW_ZSTD_DECOMPRESSOR {
public:
    CLW_ZSTD_DECOMPRESSOR() { BRENVOX_CHECK(m_context != nullptr); }

    static size_t bound(uint32_t size) { return ZSTD_compressBound(size); }

    std::optional<size_t> decompress(std::span<const std::byte> in, std::span<std::byte> out) const {
        const size_t size = ZSTD_decompressDCtx(m_context.get(), out.data(), out.size(), in.data(), in.size());
        return ZSTD_isError(size) ? std::nullopt : std::optional(size);
    }

private:
    std::unique_ptr<ZSTD_DCtx, decltype(&ZSTD_freeDCtx)> m_context{ZSTD_createDCtx(), ZSTD_freeDCtx};
};

// Why a decoder stopped before its output was full.
enum class CLW_DECODE_STOP { END_OF_DATA, SHORT_BLOCK, MALFORMED_BLOCK };

struct CLW_DECODE_RESULT {
    size_t count;
    std::optional<CLW_DECODE_STOP> stop;
};

// SOURCE has read(std::span<std::byte>), which returns the count and may throw, and must outlive the decoder.
// Movable; not thread-safe.
template <class DECOMPRESSOR, class SOURCE>
class CLW_CHUNKED_DECODER {
public:
    // The chunk size usually comes from a file, so ask has_buffers() before decoding.
    CLW_CHUNKED_DECODER(uint32_t chunk_size, SOURCE* source)
        : m_chunk_size(chunk_size),
          m_bound(DECOMPRESSOR::bound(chunk_size)),
          m_source(source),
          m_compressed(allocate(m_bound + sizeof(uint32_t))),
          m_decoded(allocate(chunk_size)) {
        BRENVOX_CHECK(chunk_size > 0);
    }

    bool has_buffers() const { return m_compressed != nullptr && m_decoded != nullptr; }

    // Forgets the bytes that are decoded but not yet handed out.
    void reset() { m_pending = {}; }

    CLW_DECODE_RESULT decode(std::span<std::byte> output) {
        BRENVOX_CHECK_TEXT(has_buffers(), "Decoder has already been invalidated!");
        size_t count = hand_out(output);
        while (count < output.size()) {
            const std::span<std::byte> rest = output.subspan(count);
            const bool chunk_fits = rest.size() >= m_chunk_size;
            const CLW_DECODE_RESULT block = decode_block(chunk_fits ? rest.data() : m_decoded.get());
            if (block.stop) {
                return {count, block.stop};
            }
            if (chunk_fits) {
                count += block.count;
            } else {
                m_pending = {m_decoded.get(), block.count};
                count += hand_out(rest);
            }
        }
        return {count, std::nullopt};
    }

private:
    using BUFFER = std::unique_ptr<std::byte, decltype(&std::free)>;

    static BUFFER allocate(size_t size) { return {static_cast<std::byte*>(std::malloc(size)), std::free}; }

    size_t hand_out(std::span<std::byte> output) {
        const size_t count = std::min(m_pending.size(), output.size());
        std::copy_n(m_pending.data(), count, output.data());
        m_pending = m_pending.subspan(count);
        return count;
    }

    CLW_DECODE_RESULT decode_block(std::byte* chunk) {
        BRENVOX_CHECK(m_source != nullptr);
        uint32_t length = 0;
        if (const size_t got = m_source->read(std::as_writable_bytes(std::span(&length, 1))); got < sizeof length) {
            return {0, got == 0 ? CLW_DECODE_STOP::END_OF_DATA : CLW_DECODE_STOP::SHORT_BLOCK};
        }
        if (length == 0 || length > m_bound) {
            return {0, CLW_DECODE_STOP::MALFORMED_BLOCK};
        }
        const std::span<std::byte> block(m_compressed.get(), length);
        if (m_source->read(block) < length) {
            return {0, CLW_DECODE_STOP::SHORT_BLOCK};
        }
        if (const std::optional<size_t> size = m_decompressor.decompress(block, {chunk, m_chunk_size})) {
            return {*size, std::nullopt};
        }
        return {0, CLW_DECODE_STOP::MALFORMED_BLOCK};
    }

    DECOMPRESSOR m_decompressor;
    size_t m_chunk_size;
    size_t m_bound;
    SOURCE* m_source;
    BUFFER m_compressed;
    BUFFER m_decoded;
    std::span<const std::byte> m_pending;  // within m_decoded
};
