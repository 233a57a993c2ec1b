#include "trelk/nuk/pdb/internal/pdb_read_device.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <istream>

#include "trelk/nuk/fio/fio_file_system.h"
#include "trelk/nuk/osi/osi_file_io.h"
#include "trelk/nuk/osi/osi_open_flags.h"
#include "trelk/nuk/pdb/internal/pdb_access.h"
#include "trelk/nuk/pdb/internal/pdb_device_errors.h"
#include "trelk/nuk/pdb/internal/pdb_library.h"
#include "trelk/nuk/pdb/internal/pdb_throw.h"

namespace {

class STREAM_SOURCE final : public PDB_SOURCE {
public:
    explicit STREAM_SOURCE(std::istream& stream) : m_stream(stream) {
        const std::streamoff start = tell();
        attempt([this] { m_stream.seekg(0, std::ios::end); });
        m_length = tell();
        seek(static_cast<uint64_t>(start));
    }

    size_t read(std::span<std::byte> buffer) override {
        const auto count = std::clamp<std::streamoff>(m_length - tell(), 0, std::ssize(buffer));
        attempt([&] { m_stream.read(reinterpret_cast<char*>(buffer.data()), count); });
        const std::streamsize read_count = m_stream.gcount();
        PDB_CHECK(read_count == static_cast<std::streamsize>(count));
        return static_cast<size_t>(count);
    }

    void seek(uint64_t position) override {
        attempt([&] { m_stream.seekg(static_cast<std::streamoff>(position)); });
    }

    void finalise() override {
        attempt([] {});
    }

    uint64_t size() override { return static_cast<uint64_t>(m_length); }

private:
    template <class OPERATION>
    void attempt(OPERATION operation) {
        pdb_attempt_on_stream<PDB_STREAM_READ_FAILED_ERRC>(m_stream, operation);
    }

    std::streamoff tell() {
        std::streamoff position = -1;
        attempt([&] { position = m_stream.tellg(); });
        if (position < 0) {
            pdb_throw<PDB_STREAM_READ_FAILED_ERRC>();
        }
        return position;
    }

    std::istream& m_stream;
    std::streamoff m_length = 0;
};

class FILE_SOURCE final : public PDB_SOURCE {
public:
    explicit FILE_SOURCE(std::string path) : m_path(std::move(path)) {
        constexpr int FLAGS = OSI_O_RDONLY | OSI_O_BINARY | OSI_O_NOINHERIT | OSI_O_SEQUENTIAL;
        pdb_report_read(m_path);
        if (const std::string directory = pdb_directory_of(m_path); pdb_is_unsearchable(directory)) {
            pdb_throw<PDB_DIRECTORY_READ_PERMISSION_DENIED_ERRC>(directory);
        }
        m_file.reset(FIO_FILE_SYSTEM::open(m_path.c_str(), FLAGS, 0));
        if (!m_file) {
            pdb_throw_read_failure(m_path, {errno, true});
        }
    }

    ~FILE_SOURCE() override {
        if (m_file && !osi_close(m_file)) {
            pdb_debug("Error %d while closing %s, opened for read", errno, m_path.c_str());
        }
    }

    size_t read(std::span<std::byte> buffer) override {
        const std::optional<size_t> count = osi_read_at(m_file.get(), m_position, buffer);
        if (!count) {
            pdb_throw_read_failure(m_path, {errno, false});
        }
        if (*count < buffer.size()) {
            pdb_throw<PDB_READ_FAILED_ERRC>(m_path, "file truncated");
        }
        m_position += *count;
        return *count;
    }

    void seek(uint64_t position) override { m_position = position; }

    // A file that cannot be looked at now sets no bound; reading it fails soon enough.
    uint64_t size() override {
        struct stat record {};
        if (!FIO_FILE_SYSTEM::status(m_path.c_str(), &record) || record.st_size < 0) {
            return UINT64_MAX;
        }
        return static_cast<uint64_t>(record.st_size);
    }

    void finalise() override {
        if (!osi_close(m_file)) {
            pdb_throw_read_failure(m_path, {errno, false});
        }
    }

private:
    const std::string m_path;
    OSI_DESCRIPTOR m_file;
    uint64_t m_position = 0;
};

std::unique_ptr<PDB_SOURCE> open_source(std::istream* stream, const std::string& path) {
    if (stream != nullptr) {
        return std::make_unique<STREAM_SOURCE>(*stream);
    }
    return std::make_unique<FILE_SOURCE>(path);
}

}  // namespace

PDB_READ_DEVICE::PDB_READ_DEVICE(std::istream* stream, const std::string& path)
    : PDB_DEVICE(open_source(stream, path), "Trying to do work on finalised source!") {}
