#include "trelk/nuk/pdb/internal/pdb_decoder.h"

#include <algorithm>

#include "trelk/h/clw_chunked_decoders_sys.h"
#include "trelk/nuk/clw/clw_compression_stream.h"
#include "trelk/nuk/pdb/internal/pdb_check.h"
#include "trelk/nuk/pdb/internal/pdb_throw.h"

namespace {

template <class DECOMPRESSOR>
class BLOCK_DECODER final : public PDB_DECODER {
public:
    BLOCK_DECODER(uint32_t chunk_size, PDB_DECODER_SOURCE& source)
        : m_blocks(chunk_size, &source), m_source(source), m_chunk_size(chunk_size) {
        if (!m_blocks.has_buffers()) {
            source.throw_corrupt("Chunk size too large");
        }
    }

    void start_section(uint64_t /*size*/) override { m_blocks.reset(); }

    size_t decode(std::span<std::byte> output) override {
        const CLW_DECODE_RESULT result = m_blocks.decode(output);
        if (result.stop && result.stop != CLW_DECODE_STOP::END_OF_DATA) {
            m_source.throw_corrupt(PDB_INFLATE_ERROR);
        }
        return result.count;
    }

    // Each block is a length and at least one byte, and gives at most one chunk.
    uint64_t most_plain_bytes(uint64_t stored_bytes) const override {
        return (stored_bytes / (sizeof(uint32_t) + 1) + 1) * m_chunk_size;
    }

private:
    CLW_CHUNKED_DECODER<DECOMPRESSOR, PDB_DECODER_SOURCE> m_blocks;
    PDB_DECODER_SOURCE& m_source;
    const uint64_t m_chunk_size;
};

// The most that blocks of this many stored bytes decode to: an LZ4 block gives less than 256 bytes for each stored
// one, and a Zstandard block of four bytes at most 128 KiB.
uint64_t most_block_bytes(CLW_COMPRESSION_TYPE type, uint64_t stored_bytes) {
    const uint64_t expansion = type == CLW_ZSTD_COMPRESSION ? 65536 : 256;
    return stored_bytes >= UINT64_MAX / expansion - 1 ? UINT64_MAX : (stored_bytes + 1) * expansion;
}

// Above the highest ratio that each stream codec reaches: zlib's is 1032 to 1, and LZMA's stays below 8000 to 1.
uint64_t most_expansion(CLW_COMPRESSION_TYPE type) {
    return type == CLW_ZLIB_COMPRESSION ? 2048 : 65536;
}

class STREAM_DECODER final : public PDB_DECODER {
public:
    STREAM_DECODER(CLW_COMPRESSION_TYPE type, PDB_DECODER_SOURCE& source)
        : m_stream(CLW_COMPRESSION_STREAM_FACTORY::create_stream(type)),
          m_source(source),
          m_expansion(most_expansion(type)) {
        check_started(m_stream->init_decoder());
    }

    void start_section(uint64_t size) override {
        m_stream->set_avail_in(0);
        check_started(m_stream->reset_decoder());
        m_stream->set_size_hint(static_cast<uint32_t>(size));
    }

    size_t decode(std::span<std::byte> output) override {
        m_stream->set_next_out(reinterpret_cast<uint8_t*>(output.data()));
        m_stream->set_avail_out(static_cast<uint32_t>(output.size()));
        do {
            supply_input();
            step();
        } while (m_stream->get_avail_out() != 0 && has_input());
        return output.size() - m_stream->get_avail_out();
    }

    uint64_t most_plain_bytes(uint64_t stored_bytes) const override {
        return stored_bytes > UINT64_MAX / m_expansion ? UINT64_MAX : (stored_bytes + 1) * m_expansion;
    }

private:
    static void check_started(int status) { PDB_CHECK_TEXT(status == CLW_OK, "CLW decoder failed to initialize!"); }

    bool has_input() const { return m_stream->get_avail_in() != 0 || !m_source.at_end(); }

    void supply_input() {
        if (m_stream->get_avail_in() == 0 && !m_source.at_end()) {
            m_stream->set_avail_in(static_cast<uint32_t>(m_source.read_fully({m_input.get(), PDB_BUFFER_SIZE})));
            m_stream->set_next_in(reinterpret_cast<const uint8_t*>(m_input.get()));
        }
        m_stream->set_end_of_input(m_source.at_end());
    }

    void step() {
        const uint32_t input = m_stream->get_avail_in();
        const uint32_t room = m_stream->get_avail_out();
        const int status = m_stream->decode(false);
        const bool is_stuck = input != 0 && m_stream->get_avail_in() == input && m_stream->get_avail_out() == room;
        if (status == CLW_FAILURE || is_stuck) {
            m_source.throw_corrupt(PDB_INFLATE_ERROR);
        }
    }

    const std::unique_ptr<CLW_COMPRESSION_STREAM> m_stream;
    const std::unique_ptr<std::byte[]> m_input = std::make_unique_for_overwrite<std::byte[]>(PDB_BUFFER_SIZE);
    PDB_DECODER_SOURCE& m_source;
    const uint64_t m_expansion;
};

}  // namespace

size_t PDB_DECODER_SOURCE::read(std::span<std::byte> buffer) {
    if (at_end()) {
        return 0;
    }
    pdb_profile(profiler, PDB_PROFILER::IO_READ);
    const size_t count = device.read(buffer.first(std::min<uint64_t>(buffer.size(), section_end - position)));
    pdb_profile(profiler, event_after_reading);
    position += count;
    bytes_read += count;
    return count;
}

size_t PDB_DECODER_SOURCE::read_fully(std::span<std::byte> buffer) {
    const size_t count = read(buffer);
    if (count < buffer.size() && !at_end()) {
        throw_corrupt(PDB_UNEXPECTED_EOF);
    }
    return count;
}

void PDB_DECODER_SOURCE::throw_corrupt(const char* reason) const {
    pdb_throw<PDB_CORRUPT_DATABASE_ERRC>(file_name, reason);
}

std::unique_ptr<PDB_DECODER> PDB_DECODER::create(const PDB_HEADER& header, PDB_DECODER_SOURCE& source) {
    const PDB_COMPRESSION_INFO& compression = header.m_compression_info;
    if (!compression.uses_blocks()) {
        return std::make_unique<STREAM_DECODER>(compression.type, source);
    }
    if (compression.chunk_size == 0) {
        source.throw_corrupt("chunk_size > 0");
    }
    // No chunk is larger than its section, nor than what the bytes really in the file can decode to, so a small file
    // needs no large buffers whatever its header claims.
    const uint64_t largest_section = std::max({header.m_size_of_body, header.m_size_of_footer, uint64_t{1}});
    const uint64_t largest_chunk = std::min(largest_section, most_block_bytes(compression.type, source.device.size()));
    const auto chunk_size = static_cast<uint32_t>(std::min<uint64_t>(compression.chunk_size, largest_chunk));
    if (compression.type == CLW_ZSTD_COMPRESSION) {
        return std::make_unique<BLOCK_DECODER<CLW_ZSTD_DECOMPRESSOR>>(chunk_size, source);
    }
    return std::make_unique<BLOCK_DECODER<CLW_LZ4_DECOMPRESSOR>>(chunk_size, source);
}
