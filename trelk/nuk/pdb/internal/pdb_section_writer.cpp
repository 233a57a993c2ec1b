#include "trelk/nuk/pdb/internal/pdb_section_writer.h"

#include <algorithm>
#include <utility>

#include "trelk/nuk/pdb/internal/pdb_check.h"
#include "trelk/nuk/pdb/internal/pdb_throw.h"

PDB_SECTION_WRITER::PDB_SECTION_WRITER(std::ostream* stream, const std::string& file_name, PDB_PROFILER* profiler)
    : m_file_name(file_name), m_sink{PDB_WRITE_DEVICE(stream, file_name), profiler} {}

void PDB_SECTION_WRITER::transfer_bytes(std::span<const std::byte> bytes) {
    while (!bytes.empty()) {
        const auto piece = bytes.first(std::min(bytes.size(), static_cast<size_t>(m_limit - m_next)));
        bytes = bytes.subspan(piece.size());
        if (piece.size() == PDB_BUFFER_SIZE) {
            emit(piece, false);  // the buffer is empty, and need not be passed through
            continue;
        }
        m_next = std::ranges::copy(piece, m_next).out;
        if (m_next == m_limit) {
            flush(false);
        }
    }
}

void PDB_SECTION_WRITER::start_compression(const PDB_COMPRESSION_INFO& compression, const lzma_mt* threads) {
    m_encoder = PDB_ENCODER::create(compression, threads, m_sink);
}

uint64_t PDB_SECTION_WRITER::end_section() {
    flush(true);
    return m_plain_bytes - std::exchange(m_section_start, m_plain_bytes);
}

void PDB_SECTION_WRITER::rewind() {
    m_encoder.reset();
    m_sink.flush();
    m_sink.device.seek(0);
    m_sink.position = 0;
}

void PDB_SECTION_WRITER::flush(bool final) {
    if (m_flush_observer != nullptr) {
        m_flush_observer->before_flush();
    }
    const std::span<const std::byte> bytes(m_buffer.get(), std::exchange(m_next, m_buffer.get()));
    PDB_CHECK_TEXT(bytes.size() <= PDB_BUFFER_SIZE + SLACK, "PDB write overflow!");
    emit(bytes, final);
}

void PDB_SECTION_WRITER::emit(std::span<const std::byte> bytes, bool final) {
    m_plain_bytes += bytes.size();
    if (m_encoder == nullptr) {
        m_sink.write(bytes, PDB_PROFILER::SERIALISATION);
        return;
    }
    pdb_profile(m_sink.profiler, PDB_PROFILER::COMPRESSION);
    if (!m_encoder->encode(bytes, final)) {
        pdb_throw<PDB_CORRUPT_DATABASE_ERRC>(m_file_name, "compression encode error");
    }
    pdb_profile(m_sink.profiler, PDB_PROFILER::SERIALISATION);
}
