#pragma once

#include <cstdint>
#include <ostream>
#include <span>
#include <streambuf>

#include "trelk/nuk/ktl/internal/ktl_zstream_common.h"

// Writes the body of a file: put area -> deflate -> cipher -> destination, with either middle stage optional.
class KTL_ZIP_STREAMBUF : public std::streambuf {
public:
    // `destination` is not owned and must last until close().
    void open(std::ostream* destination, const KTL_ZSTREAM_ENCODING& encoding, int level);

    // Encodes what waits in the put area. Z_SYNC_FLUSH writes all that the cipher lets go of; Z_FINISH ends the body.
    [[nodiscard]] bool flush(int zlib_mode);

    void close(bool free_buffers);

    KTL_ZSTREAM_ERROR_ENUM last_error() const;

    // The values of a gzip trailer.
    uint32_t crc() const { return m_crc; }
    uint32_t data_size() const { return static_cast<uint32_t>(m_zip_state.total_in); }

protected:
    int_type overflow(int_type character) override;
    int sync() override;

private:
    using BYTES = std::span<const unsigned char>;

    void reset_put_area();
    bool encode_put_area(int zlib_mode);
    bool compress(BYTES data, int zlib_mode);
    bool emit(BYTES data);
    bool encrypt(BYTES data);
    bool write_ciphertext(int cipher_result);
    bool write(BYTES data);
    bool write_output();

    std::ostream* m_destination = nullptr;
    z_stream m_zip_state{};
    int m_zip_status = Z_OK;
    int m_crypt_error = KTL_AES::SUCCESS;
    KTL_ZSTREAM_BUFFER m_write_buffer;
    KTL_ZSTREAM_BUFFER m_zipped_buffer;
    KTL_ZSTREAM_BUFFER m_crypt_buffer;
    bool m_compressing = false;
    bool m_encrypting = false;
    bool m_keeps_crc = false;
    std::optional<KTL_AES> m_cipher;
    uint32_t m_crc = 0;
    bool m_opened = false;
    int m_crypt_leftover = 0;  // bytes that wait in the cipher for their block to fill
    // Output gathers here up to the next multiple of its size in the file. The header leaves the body out of step
    // with the file system's pages, and writes that straddle them cost far more than this copy.
    KTL_ZSTREAM_BUFFER m_output;
    size_t m_output_used = 0;
    std::optional<uint64_t> m_output_position;  // in the file, of the first byte gathered; unknown before any
};
