#pragma once

#include <cstring>
#include <memory>
#include <span>
#include <string>

#include "trelk/nuk/pdb/internal/pdb_encoder.h"

// Collects the values of one section after another and passes them, plain or compressed, to the device.
class PDB_SECTION_WRITER {
public:
    // Called before the buffered bytes leave, so that values written ahead as placeholders can be filled in first.
    class FLUSH_OBSERVER {
    public:
        virtual void before_flush() = 0;

    protected:
        ~FLUSH_OBSERVER() = default;
    };

    static constexpr bool IS_WRITING = true;

    // The name and the profiler must outlive the writer.
    PDB_SECTION_WRITER(std::ostream* stream, const std::string& file_name, PDB_PROFILER* profiler);

    template <class T>
    void transfer(const T& value) {
        static_assert(sizeof value <= SLACK);
        std::byte* const place = m_next;
        std::memcpy(place, &value, sizeof value);
        m_next = place + sizeof value;
        if (m_next >= m_limit) [[unlikely]] {
            flush(false);
        }
    }
    void transfer_bytes(std::span<const std::byte> bytes);

    // Where the next value goes. It stays in the buffer until the observer has been told of the next flush.
    std::byte* next_place() const { return m_next; }
    // The observer must outlive the writer; null for none.
    void set_flush_observer(FLUSH_OBSERVER* observer) { m_flush_observer = observer; }

    // Compresses the sections from now on.
    void start_compression(const PDB_COMPRESSION_INFO& compression, const lzma_mt* threads);
    // Writes out all of the section and returns its size before compression.
    uint64_t end_section();
    // Goes back to the start of the file, and stops compressing.
    void rewind();
    void finalise() {
        m_sink.flush(PDB_PROFILER::FINALISATION);
        m_sink.device.finalise();
    }

    uint64_t position() const { return m_sink.position; }
    uint64_t stored_bytes() const { return m_sink.bytes_written; }
    uint64_t plain_bytes() const { return m_plain_bytes; }

private:
    static constexpr size_t SLACK = 32;  // for the value that crosses the limit

    void flush(bool final);
    void emit(std::span<const std::byte> bytes, bool final);

    const std::unique_ptr<std::byte[]> m_buffer = std::make_unique_for_overwrite<std::byte[]>(PDB_BUFFER_SIZE + SLACK);
    std::byte* m_next = m_buffer.get();
    std::byte* const m_limit = m_next + PDB_BUFFER_SIZE;
    const std::string& m_file_name;
    PDB_ENCODER_SINK m_sink;
    std::unique_ptr<PDB_ENCODER> m_encoder;
    FLUSH_OBSERVER* m_flush_observer = nullptr;
    uint64_t m_plain_bytes = 0;
    uint64_t m_section_start = 0;  // in plain bytes
};
