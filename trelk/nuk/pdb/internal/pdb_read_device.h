#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <span>
#include <string>

#include "trelk/nuk/pdb/internal/pdb_device.h"

// Where the bytes of a segment come from.
class PDB_SOURCE {
public:
    virtual ~PDB_SOURCE() = default;
    virtual size_t read(std::span<std::byte> buffer) = 0;
    virtual void seek(uint64_t position) = 0;
    virtual void finalise() = 0;
    // How many bytes there really are, or UINT64_MAX where that cannot be told.
    virtual uint64_t size() = 0;
};

// The file or the stream that a segment is read from. Failures are thrown.
class PDB_READ_DEVICE : public PDB_DEVICE<PDB_SOURCE> {
public:
    // Reads the stream if there is one, else the file.
    PDB_READ_DEVICE(std::istream* stream, const std::string& path);

    // A file gives all the bytes or fails; a stream gives fewer at its end.
    size_t read(std::span<std::byte> buffer) { return end().read(buffer); }
    void seek(uint64_t position) { end().seek(position); }
    // The true length of the file or the stream, whatever its header claims; UINT64_MAX where unknown.
    uint64_t size() { return end().size(); }
};
