#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <span>
#include <string>

// The file or the stream that a segment is read from. Failures are thrown.
class PDB_READ_DEVICE {
public:
    class SOURCE;

    // Reads the stream if there is one, else the file.
    PDB_READ_DEVICE(std::istream* stream, const std::string& path);
    // It is an internal error not to have finalised the device, except on the way of an exception.
    ~PDB_READ_DEVICE();

    // A file gives all the bytes or fails; a stream gives fewer at its end.
    size_t read(std::span<std::byte> buffer);
    void seek(uint64_t position);
    // A second call does nothing.
    void finalise();

private:
    SOURCE& source();

    std::unique_ptr<SOURCE> m_source;  // null once finalised
};
