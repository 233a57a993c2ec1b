#pragma once

#include <lzma.h>

#include <cstddef>
#include <cstdint>
#include <vector>

// An LZMA codec that works on whole byte vectors.
// Its data is one ".lzma" stream: a 13-byte header that gives no size, then data up to an end marker. No checksum.
class LZMA18 final {
public:
    using BYTES = std::vector<uint8_t>;

    LZMA18() = default;
    LZMA18(const LZMA18&) = delete;
    LZMA18& operator=(const LZMA18&) = delete;
    ~LZMA18() { end(); }

    // Creating either direction ends whatever went on before.
    void lzma_create_encoder() { end(); }
    void lzma_destroy_encoder() { end(); }
    void lzma_create_decoder();
    void lzma_destroy_decoder() { end(); }

    // Replaces `out` by the compressed form of `in`. `finish` completes the stream; the next call begins another.
    void lzma_compress1(BYTES& out, const BYTES& in, bool finish);

    // Replaces `out` by the next `max_out` decoded bytes, or by all that `in` yields. Give it the same `in` until
    // get_consumed() reaches its size, then call clear_consumed().
    // Returns non-zero for damaged data and for bytes after the end marker.
    int lzma_uncompress2(BYTES& out, const BYTES& in, uint64_t max_out);

    // How much of `in` is used up. The last byte does not count while output may still be held back.
    size_t get_consumed() const { return m_consumed; }
    void clear_consumed() { m_consumed = m_position = 0; }

    // Decoding relies on neither: the end marker ends the data, and a size above 4 GiB does not fit the hint.
    void set_size_hint(uint32_t size) { m_size_hint = size; }
    void set_end_of_input(bool end_of_input) { m_end_of_input = end_of_input; }

private:
    void start_encoder(size_t input_size);
    lzma_ret run(BYTES& out, uint64_t max_out, lzma_action action);
    void end();

    lzma_stream m_stream{};
    bool m_encoding = false;  // in the middle of a stream
    size_t m_position = 0;    // how much of `in` liblzma has really read
    size_t m_consumed = 0;
    uint32_t m_size_hint = 0;
    bool m_end_of_input = false;
};
