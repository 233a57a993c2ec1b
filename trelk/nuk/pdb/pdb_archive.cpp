#include "trelk/nuk/pdb/pdb_archive.h"

#include <istream>
#include <utility>

#include "trelk/nuk/pdb/internal/pdb_check.h"

PDB_ARCHIVE::PDB_ARCHIVE(const char* name) {
    open(name);
}

PDB_ARCHIVE::PDB_ARCHIVE(PDB_ARCHIVE&& other) noexcept {
    *this = std::move(other);
}

PDB_ARCHIVE& PDB_ARCHIVE::operator=(PDB_ARCHIVE&& other) noexcept {
    if (this != &other) {
        close();
        m_name = std::exchange(other.m_name, std::nullopt);
        m_stream = std::exchange(other.m_stream, nullptr);
    }
    return *this;
}

PDB_ARCHIVE::~PDB_ARCHIVE() {
    close();
}

bool PDB_ARCHIVE::open(const char* name) {
    PDB_CHECK(m_stream == nullptr);
    m_name = name != nullptr ? std::optional<std::string>(name) : std::nullopt;
    return false;
}

bool PDB_ARCHIVE::close() {
    m_name.reset();
    if (m_stream != nullptr) {
        try {
            m_stream->flush();
        } catch (const std::exception&) {
            // A stream that is set to throw must not do so out of a destructor. Its state keeps the failure.
        }
    }
    return false;
}
