#include "trelk/nuk/pdb/internal/pdb_write_device.h"

#include <ostream>

#include "trelk/nuk/pdb/internal/pdb_device_errors.h"
#include "trelk/nuk/pdb/internal/pdb_file_sink.h"

namespace {

class STREAM_SINK final : public PDB_SINK {
public:
    explicit STREAM_SINK(std::ostream& stream) : m_stream(stream) { seek(0); }

    ~STREAM_SINK() override {
        try {
            m_stream.flush();
        } catch (const std::exception&) {
            // The failure that abandoned the segment is already on its way.
        }
    }

    void write(std::span<const std::byte> bytes) override {
        attempt([&] { m_stream.write(reinterpret_cast<const char*>(bytes.data()), std::ssize(bytes)); });
    }

    void seek(uint64_t position) override {
        attempt([&] { m_stream.seekp(static_cast<std::streamoff>(position)); });
    }

    void finalise() override {
        attempt([this] { m_stream.flush(); });
    }

private:
    template <class OPERATION>
    void attempt(OPERATION operation) {
        pdb_attempt_on_stream<PDB_STREAM_WRITE_FAILED_ERRC>(m_stream, operation);
    }

    std::ostream& m_stream;
};

std::unique_ptr<PDB_SINK> open_sink(std::ostream* stream, const std::string& path) {
    if (stream != nullptr) {
        return std::make_unique<STREAM_SINK>(*stream);
    }
    return std::make_unique<PDB_FILE_SINK>(path);
}

}  // namespace

PDB_WRITE_DEVICE::PDB_WRITE_DEVICE(std::ostream* stream, const std::string& path)
    : PDB_DEVICE(open_sink(stream, path), "Trying to do work on finalised sink!") {}
