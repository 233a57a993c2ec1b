#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <span>
#include <string>

#include "trelk/nuk/pdb/internal/pdb_device.h"

// Where the bytes of a segment go. A sink that is destroyed before finalise gives up what it was given.
class PDB_SINK {
public:
    virtual ~PDB_SINK() = default;
    virtual void write(std::span<const std::byte> bytes) = 0;
    virtual void seek(uint64_t position) = 0;
    virtual void finalise() = 0;
};

// The file or the stream that a segment is written to. Failures are thrown; finalise commits the segment.
class PDB_WRITE_DEVICE : public PDB_DEVICE<PDB_SINK> {
public:
    // Writes to the stream if there is one, else to the file.
    PDB_WRITE_DEVICE(std::ostream* stream, const std::string& path);

    void write(std::span<const std::byte> bytes) { end().write(bytes); }
    void seek(uint64_t position) { end().seek(position); }
};
