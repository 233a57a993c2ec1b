#include "trelk/nuk/pdb/internal/pdb_encoder.h"

#include <cstring>
#include <utility>

#include "trelk/h/clw_chunked_encoders_sys.h"
#include "trelk/nuk/clw/clw_compression_stream.h"
#include "trelk/nuk/pdb/internal/pdb_check.h"

namespace {

template <template <class> class CHUNKED>
class BLOCK_ENCODER final : public PDB_ENCODER {
public:
    template <class... LEVEL>
    BLOCK_ENCODER(uint32_t chunk_size, PDB_ENCODER_SINK& sink, LEVEL... level)
        : m_blocks(chunk_size, &sink, level...) {}

    bool encode(std::span<const std::byte> bytes, bool final) override { return m_blocks.encode(bytes, final); }

private:
    CHUNKED<PDB_ENCODER_SINK> m_blocks;
};

class STREAM_ENCODER final : public PDB_ENCODER {
public:
    STREAM_ENCODER(const PDB_COMPRESSION_INFO& compression, const lzma_mt* threads, PDB_ENCODER_SINK& sink)
        : m_stream(CLW_COMPRESSION_STREAM_FACTORY::create_stream(compression.type)), m_sink(sink) {
        const int status = threads != nullptr
                               ? CLW_COMPRESSION_STREAM_FACTORY::initialize_liblzma_encoder(*m_stream, *threads)
                               : m_stream->init_encoder(compression.level);
        PDB_CHECK_TEXT(status == CLW_OK, "CLW compression stream failed to initialize!");
    }

    bool encode(std::span<const std::byte> bytes, bool final) override {
        if (bytes.empty() && !(final && m_state == STATE::RUNNING)) {
            return true;
        }
        if (m_state == STATE::FINISHED && m_stream->reset_encoder() != CLW_OK) {
            return false;
        }
        m_state = final ? STATE::FINISHED : STATE::RUNNING;
        m_stream->set_next_in(reinterpret_cast<const uint8_t*>(bytes.data()));
        m_stream->set_avail_in(static_cast<uint32_t>(bytes.size()));
        do {
            m_stream->set_next_out(m_output.get());
            m_stream->set_avail_out(PDB_BUFFER_SIZE);
            if (m_stream->encode(final) != CLW_OK) {
                return false;
            }
            m_sink.write(std::as_bytes(std::span(m_output.get(), m_stream->get_next_out())));
        } while (m_stream->get_avail_in() != 0 || m_stream->get_avail_out() == 0);
        return true;
    }

private:
    enum class STATE { FRESH, RUNNING, FINISHED };

    const std::unique_ptr<CLW_COMPRESSION_STREAM> m_stream;
    const std::unique_ptr<uint8_t[]> m_output = std::make_unique_for_overwrite<uint8_t[]>(PDB_BUFFER_SIZE);
    PDB_ENCODER_SINK& m_sink;
    STATE m_state = STATE::FRESH;
};

}  // namespace

void PDB_ENCODER_SINK::write(std::span<const std::byte> bytes, PDB_PROFILER::EVENT_TYPE next) {
    if (waiting_size + bytes.size() > PDB_BUFFER_SIZE) {
        flush(next);
    }
    if (bytes.size() >= PDB_BUFFER_SIZE) {
        write_through(bytes, next);
    } else {
        if (waiting == nullptr) {
            waiting = std::make_unique_for_overwrite<std::byte[]>(PDB_BUFFER_SIZE);
        }
        std::memcpy(&waiting[waiting_size], bytes.data(), bytes.size());
        waiting_size += bytes.size();
    }
    position += bytes.size();
    bytes_written += bytes.size();
}

void PDB_ENCODER_SINK::flush(PDB_PROFILER::EVENT_TYPE next) {
    if (waiting_size != 0) {
        write_through({waiting.get(), std::exchange(waiting_size, 0)}, next);
    }
}

void PDB_ENCODER_SINK::write_through(std::span<const std::byte> bytes, PDB_PROFILER::EVENT_TYPE next) {
    pdb_profile(profiler, PDB_PROFILER::IO_WRITE);
    device.write(bytes);
    pdb_profile(profiler, next);
}

std::unique_ptr<PDB_ENCODER> PDB_ENCODER::create(const PDB_COMPRESSION_INFO& compression, const lzma_mt* threads,
                                                 PDB_ENCODER_SINK& sink) {
    switch (compression.type) {
        case CLW_LZ4_COMPRESSION:
            return std::make_unique<BLOCK_ENCODER<CLW_LZ4_ENCODER>>(compression.chunk_size, sink);
        case CLW_LZ4_HC_COMPRESSION:
            return std::make_unique<BLOCK_ENCODER<CLW_LZ4_HC_ENCODER>>(compression.chunk_size, sink, compression.level);
        case CLW_ZSTD_COMPRESSION:
            return std::make_unique<BLOCK_ENCODER<CLW_ZSTD_ENCODER>>(compression.chunk_size, sink, compression.level);
        default:
            return std::make_unique<STREAM_ENCODER>(compression, threads, sink);
    }
}
