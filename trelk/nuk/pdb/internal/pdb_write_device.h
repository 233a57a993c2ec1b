#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <span>
#include <string>

// Where the bytes of a segment go. A sink that is destroyed before finalise gives up what it was given.
class PDB_SINK {
public:
    virtual ~PDB_SINK() = default;
    virtual void write(std::span<const std::byte> bytes) = 0;
    virtual void seek(uint64_t position) = 0;
    virtual void finalise() = 0;
};

// The file or the stream that a segment is written to. Failures are thrown.
class PDB_WRITE_DEVICE {
public:
    // Writes to the stream if there is one, else to the file.
    PDB_WRITE_DEVICE(std::ostream* stream, const std::string& path);
    // It is an internal error not to have finalised the device, except on the way of an exception.
    ~PDB_WRITE_DEVICE();

    void write(std::span<const std::byte> bytes) { sink().write(bytes); }
    void seek(uint64_t position) { sink().seek(position); }
    // Commits the segment. A second call does nothing.
    void finalise();

private:
    PDB_SINK& sink();

    std::unique_ptr<PDB_SINK> m_sink;  // null once finalised
};
