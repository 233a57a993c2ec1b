#pragma once

#include <cstring>
#include <memory>
#include <span>
#include <string>

#include "trelk/nuk/pdb/internal/pdb_decoder.h"

// Hands out the values of one section of a file at a time. Asking for more than the section holds throws.
class PDB_SECTION_READER {
public:
    static constexpr bool IS_WRITING = false;

    // The name and the profiler must outlive the reader.
    PDB_SECTION_READER(std::istream* stream, const std::string& file_name, PDB_PROFILER* profiler);

    template <class T>
    void transfer(T& value) {
        if (buffered() < sizeof value) [[unlikely]] {
            refill(sizeof value);
        }
        const std::byte* const place = m_next;
        m_next = place + sizeof value;
        std::memcpy(&value, place, sizeof value);
    }
    void transfer_bytes(std::span<std::byte> bytes);
    // The bytes that have arrived and not yet been handed out, for a look ahead that changes nothing.
    const std::byte* next() const { return m_next; }
    const std::byte* end() const { return m_end; }
    // Replaces the text, which grows as its characters arrive.
    void read_text(std::string& text, uint32_t length);

    // To be called before memory is set aside for that many bytes: throws if they are many and cannot be there.
    void expect(uint64_t count) const;

    // Decompresses the sections that are set from now on.
    void start_decompression(const PDB_HEADER& header);
    // `start` must not exceed `end`. `size` is what the section holds before compression.
    void set_section(uint64_t start, uint64_t end, uint64_t size);
    void finalise() { m_source.device.finalise(); }

    uint64_t stored_bytes() const { return m_source.bytes_read; }
    uint64_t plain_bytes() const { return m_plain_bytes; }

private:
    static constexpr size_t SLACK = 32;  // for the start of the value that the last refill cut

    size_t buffered() const { return static_cast<size_t>(m_end - m_next); }
    void refill(size_t needed);
    // Gives fewer bytes only at the end of the section.
    size_t produce(std::span<std::byte> output);

    const std::unique_ptr<std::byte[]> m_buffer = std::make_unique_for_overwrite<std::byte[]>(PDB_BUFFER_SIZE + SLACK);
    const std::byte* m_next = m_buffer.get();
    const std::byte* m_end = m_next;
    PDB_DECODER_SOURCE m_source;
    std::unique_ptr<PDB_DECODER> m_decoder;
    uint64_t m_unproduced = 0;  // what the section may still yield
    uint64_t m_plain_bytes = 0;
};
