#pragma once

#include <iosfwd>
#include <optional>
#include <string>

#include "trelk/nuk/pdb/pdb_export.h"

// The place of a database: either a prefix to which the names of its segment files are appended, without a separator,
// or a stream that holds one segment from its position 0. Not thread-safe.
class PDB_EXPORT PDB_ARCHIVE {
public:
    PDB_ARCHIVE() : PDB_ARCHIVE("") {}
    explicit PDB_ARCHIVE(const char* name);
    // The stream stays the caller's and must outlive the archive, which flushes it when it lets go of it.
    explicit PDB_ARCHIVE(std::iostream* stream) : m_stream(stream) {}
    PDB_ARCHIVE(PDB_ARCHIVE&& other) noexcept;
    PDB_ARCHIVE& operator=(PDB_ARCHIVE&& other) noexcept;
    ~PDB_ARCHIVE();

    // Replace and drop the name. Both always return false: ask is_open(). An archive on a stream cannot be opened.
    bool open(const char* name);
    bool close();

    bool is_open() const { return (m_name && !m_name->empty()) || m_stream != nullptr; }
    // Null when there is none.
    const char* name() const { return m_name ? m_name->c_str() : nullptr; }
    std::iostream* get_stream() const { return m_stream; }

private:
    std::optional<std::string> m_name;
    std::iostream* m_stream = nullptr;
};
