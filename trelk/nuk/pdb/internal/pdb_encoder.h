#pragma once

#include <lzma.h>

#include <memory>
#include <span>

#include "trelk/nuk/pdb/internal/pdb_format.h"
#include "trelk/nuk/pdb/internal/pdb_profiler.h"
#include "trelk/nuk/pdb/internal/pdb_write_device.h"

// A write device with its counters. Small writes, such as compressed blocks, gather until a buffer is full: many
// of them would cost a call each and leave most of the file's pages written in two parts.
struct PDB_ENCODER_SINK {
    PDB_WRITE_DEVICE device;
    PDB_PROFILER* profiler;
    uint64_t position = 0;  // counts what waits, too
    uint64_t bytes_written = 0;
    std::unique_ptr<std::byte[]> waiting = nullptr;  // made at the first small write
    size_t waiting_size = 0;

    // `next` is what the profiler is told after a write to the device.
    void write(std::span<const std::byte> bytes, PDB_PROFILER::EVENT_TYPE next = PDB_PROFILER::COMPRESSION);
    // Before a seek or the end.
    void flush(PDB_PROFILER::EVENT_TYPE next = PDB_PROFILER::SERIALISATION);

private:
    void write_through(std::span<const std::byte> bytes, PDB_PROFILER::EVENT_TYPE next);
};

// Compresses one section after another into a sink.
class PDB_ENCODER {
public:
    // `threads` is for xz only and may be null. It and the sink must outlive the encoder.
    static std::unique_ptr<PDB_ENCODER> create(const PDB_COMPRESSION_INFO& compression, const lzma_mt* threads,
                                               PDB_ENCODER_SINK& sink);

    virtual ~PDB_ENCODER() = default;

    // `final` ends the section. False when the codec fails.
    [[nodiscard]] virtual bool encode(std::span<const std::byte> bytes, bool final) = 0;
};
