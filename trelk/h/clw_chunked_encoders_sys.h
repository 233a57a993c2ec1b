// Encoders that cut their input into chunks and write each as a block: a 32-bit length and that many compressed bytes.
// A user links LZ4 and Zstandard.
#pragma once

#include <lz4.h>
#include <lz4hc.h>
#include <zstd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <gsl/narrow>
#include <memory>
#include <optional>
#include <span>
#include <utility>

#include "trelk/h/brenvox_check_sys.h"

// A compressor gives the room that a chunk may need, and the size of a chunk compressed, or nothing when it fails.
class CLW_LZ4_COMPRESSOR {
public:
    static size_t bound(uint32_t size) { return LZ4_COMPRESSBOUND(size); }

    std::optional<uint32_t> compress(const char* in, size_t size, char* out, size_t room) const {
        return result(LZ4_compress_default(in, out, static_cast<int>(size), static_cast<int>(room)));
    }

protected:
    static std::optional<uint32_t> result(int size) { return size > 0 ? std::optional<uint32_t>(size) : std::nullopt; }
};

class CLW_LZ4_HC_COMPRESSOR : public CLW_LZ4_COMPRESSOR {
public:
    explicit CLW_LZ4_HC_COMPRESSOR(int compression_level) : m_level(compression_level) {
        BRENVOX_CHECK(compression_level >= LZ4HC_CLEVEL_MIN);
        BRENVOX_CHECK(compression_level <= LZ4HC_CLEVEL_MAX);
    }

    std::optional<uint32_t> compress(const char* in, size_t size, char* out, size_t room) const {
        return result(LZ4_compress_HC(in, out, static_cast<int>(size), static_cast<int>(room), m_level));
    }

private:
    int m_level;
};

class CLW_ZSTD_COMPRESSOR {
public:
    explicit CLW_ZSTD_COMPRESSOR(int compression_level) : m_level(compression_level) {
        BRENVOX_CHECK(compression_level >= ZSTD_minCLevel());
        BRENVOX_CHECK(compression_level <= ZSTD_maxCLevel());
        BRENVOX_CHECK(m_context != nullptr);
    }

    static size_t bound(uint32_t size) { return ZSTD_compressBound(size); }

    std::optional<uint32_t> compress(const char* in, size_t size, char* out, size_t room) const {
        BRENVOX_CHECK_TEXT(m_context != nullptr, "CLW_ZSTD_ENCODER has already been invalidated!");
        const size_t result = ZSTD_compressCCtx(m_context.get(), out, room, in, size, m_level);
        return ZSTD_isError(result) ? std::nullopt : std::optional(gsl::narrow<uint32_t>(result));
    }

private:
    int m_level;
    std::unique_ptr<ZSTD_CCtx, decltype(&ZSTD_freeCCtx)> m_context{ZSTD_createCCtx(), ZSTD_freeCCtx};
};

// SINK has write(std::span<const std::byte>), which may throw, and must outlive the encoder. Movable; not thread-safe.
template <class COMPRESSOR, class SINK>
class CLW_CHUNKED_ENCODER {
public:
    // The level is given to the compressors that take one.
    template <class... LEVEL>
    CLW_CHUNKED_ENCODER(uint32_t chunk_size, SINK* sink, LEVEL... level)
        : m_compressor(level...),
          m_chunk_size(chunk_size),
          m_capacity(COMPRESSOR::bound(chunk_size)),
          m_sink(sink),
          m_input(new std::byte[chunk_size]),
          m_output(new char[LENGTH_SIZE + m_capacity]) {
        BRENVOX_CHECK(chunk_size > 0);
    }

    // With `final`, a chunk that is not full is written too. False when the codec fails.
    [[nodiscard]] bool encode(std::span<const std::byte> data, bool final) {
        BRENVOX_CHECK_TEXT(m_input != nullptr, "Encoder has already been invalidated!");
        while (!data.empty()) {
            const auto piece = data.first(std::min(data.size(), m_chunk_size - m_fill));
            data = data.subspan(piece.size());
            if (!(piece.size() == m_chunk_size ? write_block(piece) : collect(piece))) {
                return false;
            }
        }
        return !final || m_fill == 0 || write_collected();
    }

private:
    static constexpr size_t LENGTH_SIZE = sizeof(uint32_t);

    bool collect(std::span<const std::byte> piece) {
        std::memcpy(&m_input[m_fill], piece.data(), piece.size());
        m_fill += piece.size();
        return m_fill < m_chunk_size || write_collected();
    }

    bool write_collected() { return write_block({m_input.get(), std::exchange(m_fill, 0)}); }

    bool write_block(std::span<const std::byte> chunk) {
        const std::optional<uint32_t> length = m_compressor.compress(
            reinterpret_cast<const char*>(chunk.data()), chunk.size(), m_output.get() + LENGTH_SIZE, m_capacity);
        if (!length) {
            return false;
        }
        std::memcpy(m_output.get(), &*length, LENGTH_SIZE);
        BRENVOX_CHECK(m_sink != nullptr);
        m_sink->write(std::as_bytes(std::span(m_output.get(), LENGTH_SIZE + *length)));
        return true;
    }

    COMPRESSOR m_compressor;
    size_t m_chunk_size;
    size_t m_capacity;
    size_t m_fill = 0;
    SINK* m_sink;
    std::unique_ptr<std::byte[]> m_input;
    std::unique_ptr<char[]> m_output;
};

template <class SINK>
using CLW_LZ4_ENCODER = CLW_CHUNKED_ENCODER<CLW_LZ4_COMPRESSOR, SINK>;
template <class SINK>
using CLW_LZ4_HC_ENCODER = CLW_CHUNKED_ENCODER<CLW_LZ4_HC_COMPRESSOR, SINK>;
template <class SINK>
using CLW_ZSTD_ENCODER = CLW_CHUNKED_ENCODER<CLW_ZSTD_COMPRESSOR, SINK>;
