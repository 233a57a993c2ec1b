#pragma once

#include <array>
#include <cstdint>
#include <istream>
#include <span>
#include <streambuf>

#include "trelk/nuk/ktl/internal/ktl_zstream_common.h"

// Reads the body of a file: source -> cipher -> inflate -> get area, with either middle stage optional.
class KTL_UNZIP_STREAMBUF : public std::streambuf {
public:
    // A failure sets the badbit of `owner`. Throwing would do that too, but make it forget the bytes of a partial read.
    explicit KTL_UNZIP_STREAMBUF(std::ios& owner) : m_owner(owner) {}

    // `source` is not owned and must last until close().
    void open(std::istream* source, const KTL_ZSTREAM_ENCODING& encoding);
    void close(bool free_buffers);

    // Fills `trailer` with the bytes behind the compressed data and returns how many there were; nothing while the
    // end of the data has not been reached. For gzip data they were read, and checked, at that end.
    std::optional<size_t> read_trailer(std::span<unsigned char> trailer);

    KTL_ZSTREAM_ERROR_ENUM last_error() const;

protected:
    int_type underflow() override;

private:
    bool failed() const;
    bool has_more_input() const;

    // Each returns the number of bytes it produced.
    size_t fill_from_inflate();
    size_t fill_from_cipher();
    size_t decrypt_chunk(unsigned char* out);
    size_t accept_plaintext(int cipher_result);
    size_t read_source(unsigned char* out, size_t size);

    void fill_zipped_buffer();
    void check_remaining_ciphertext();
    void check_gzip_trailer();

    std::ios& m_owner;
    std::istream* m_source = nullptr;
    z_stream m_zip_state{};
    int m_zip_status = Z_OK;
    int m_crypt_error = KTL_AES::SUCCESS;
    KTL_ZSTREAM_BUFFER m_read_buffer;
    KTL_ZSTREAM_BUFFER m_zipped_buffer;
    KTL_ZSTREAM_BUFFER m_crypt_buffer;
    bool m_compressed = false;
    bool m_encrypted = false;
    std::optional<KTL_AES> m_cipher;
    bool m_opened = false;

    // A gzip member ends with the CRC-32 and the length, modulo 2^32, of its data.
    bool m_gzip = false;
    uLong m_data_crc = 0;
    uint32_t m_data_size = 0;
    std::array<unsigned char, 8> m_trailer{};
    size_t m_trailer_length = 0;
    KTL_ZSTREAM_ERROR_ENUM m_trailer_error = KTL_ZSTREAM_NO_ERROR;
};
