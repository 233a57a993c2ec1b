#pragma once

#include <memory>
#include <span>
#include <string>

#include "trelk/nuk/pdb/internal/pdb_format.h"
#include "trelk/nuk/pdb/internal/pdb_profiler.h"
#include "trelk/nuk/pdb/internal/pdb_read_device.h"

inline constexpr const char* PDB_UNEXPECTED_EOF = "Unexpected EOF";
inline constexpr const char* PDB_INFLATE_ERROR = "compression inflate error";

// A read device that does not go beyond the end of the current section.
struct PDB_DECODER_SOURCE {
    PDB_READ_DEVICE device;
    const std::string& file_name;
    PDB_PROFILER* profiler;
    PDB_PROFILER::EVENT_TYPE event_after_reading = PDB_PROFILER::DESERIALISATION;
    uint64_t position = 0;
    uint64_t section_end = 0;
    uint64_t bytes_read = 0;

    bool at_end() const { return position == section_end; }

    // Gives fewer bytes at the end of the section, and where a stream is cut short.
    size_t read(std::span<std::byte> buffer);
    // The same, but a stream that is cut short is corrupt.
    size_t read_fully(std::span<std::byte> buffer);

    [[noreturn]] void throw_corrupt(const char* reason) const;
};

// Decompresses one section after another from a source. Bad data is thrown as corrupt.
class PDB_DECODER {
public:
    // The source must outlive the decoder.
    static std::unique_ptr<PDB_DECODER> create(const PDB_HEADER& header, PDB_DECODER_SOURCE& source);

    virtual ~PDB_DECODER() = default;

    // Forgets what is left of the section before.
    virtual void start_section(uint64_t size) = 0;
    // Fills the output unless the section ends first, and returns the count.
    virtual size_t decode(std::span<std::byte> output) = 0;

    // The most that a section of this many stored bytes can give, whatever its header claims, so that no more memory
    // is set aside than the data can fill.
    virtual uint64_t most_plain_bytes(uint64_t stored_bytes) const = 0;
};
