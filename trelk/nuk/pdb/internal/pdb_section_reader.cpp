#include "trelk/nuk/pdb/internal/pdb_section_reader.h"

#include <algorithm>

PDB_SECTION_READER::PDB_SECTION_READER(std::istream* stream, const std::string& file_name, PDB_PROFILER* profiler)
    : m_source{PDB_READ_DEVICE(stream, file_name), file_name, profiler} {}

void PDB_SECTION_READER::transfer_bytes(std::span<std::byte> bytes) {
    while (!bytes.empty()) {
        if (buffered() == 0 && bytes.size() >= PDB_BUFFER_SIZE) {
            if (produce(bytes.first(PDB_BUFFER_SIZE)) < PDB_BUFFER_SIZE) {
                m_source.throw_corrupt(PDB_UNEXPECTED_EOF);
            }
            bytes = bytes.subspan(PDB_BUFFER_SIZE);
            continue;
        }
        if (buffered() == 0) {
            refill(1);
        }
        const size_t count = std::min(bytes.size(), buffered());
        std::memcpy(bytes.data(), m_next, count);
        m_next += count;
        bytes = bytes.subspan(count);
    }
}

void PDB_SECTION_READER::read_text(std::string& text, uint32_t length) {
    expect(length);
    text.clear();
    while (text.size() < length) {
        if (buffered() == 0) {
            refill(1);
        }
        const size_t count = std::min(length - text.size(), buffered());
        text.append(reinterpret_cast<const char*>(m_next), count);
        m_next += count;
    }
}

void PDB_SECTION_READER::expect(uint64_t count) const {
    if (count > PDB_BUFFER_SIZE && count > buffered() && count - buffered() > m_unproduced) {
        m_source.throw_corrupt(PDB_UNEXPECTED_EOF);
    }
}

void PDB_SECTION_READER::start_decompression(const PDB_HEADER& header) {
    m_decoder = PDB_DECODER::create(header, m_source);
    m_source.event_after_reading = PDB_PROFILER::DECOMPRESSION;
}

void PDB_SECTION_READER::set_section(uint64_t start, uint64_t end, uint64_t size) {
    m_next = m_end = m_buffer.get();
    m_source.device.seek(start);
    m_source.position = start;
    if (m_decoder != nullptr) {
        m_decoder->start_section(size);
        // A header may claim more than the stored bytes can give; memory is set aside only for what they can.
        m_unproduced = std::min(size, m_decoder->most_plain_bytes(end - start));
        m_source.section_end = end;
    } else {
        m_unproduced = std::min(size, end - start);
        m_source.section_end = start + m_unproduced;
    }
}

void PDB_SECTION_READER::refill(size_t needed) {
    const size_t kept = buffered();
    std::memmove(m_buffer.get(), m_next, kept);
    m_next = m_buffer.get();
    m_end = m_next + kept;
    m_end += produce({m_buffer.get() + kept, PDB_BUFFER_SIZE});
    if (buffered() < needed) {
        m_source.throw_corrupt(PDB_UNEXPECTED_EOF);
    }
}

size_t PDB_SECTION_READER::produce(std::span<std::byte> output) {
    size_t count = 0;
    if (m_decoder == nullptr) {
        count = m_source.read_fully(output);
    } else if (m_unproduced != 0) {
        pdb_profile(m_source.profiler, PDB_PROFILER::DECOMPRESSION);
        count = m_decoder->decode(output);
        pdb_profile(m_source.profiler, PDB_PROFILER::DESERIALISATION);
    }
    if (count > m_unproduced) {
        m_source.throw_corrupt(PDB_INFLATE_ERROR);
    }
    m_unproduced -= count;
    m_plain_bytes += count;
    return count;
}
