#include "trelk/nuk/ktl/internal/ktl_zstream_reader.h"

#include <boost/endian/conversion.hpp>

#include <algorithm>

#include "trelk/nuk/ktl/internal/ktl_check.h"

void KTL_UNZIP_STREAMBUF::open(std::istream* source, const KTL_ZSTREAM_ENCODING& encoding) {
    KTL_CHECK_TEXT(source != nullptr, "Tried to open streambuf with NULL istream");
    KTL_CHECK(!m_opened);
    m_source = source;
    m_compressed = encoding.compressed;
    m_encrypted = encoding.key != nullptr;
    m_zip_status = Z_OK;
    m_crypt_error = KTL_AES::SUCCESS;
    m_gzip = m_compressed && encoding.window_bits == KTL_GZIP_WINDOW_BITS;
    m_data_crc = crc32(0, nullptr, 0);
    m_data_size = 0;
    m_trailer_length = 0;
    m_trailer_error = KTL_ZSTREAM_NO_ERROR;

    if (m_encrypted) {
        ktl_zstream_init_cipher(m_cipher, KTL_AES::DECRYPT, encoding);
        ktl_zstream_allocate(m_crypt_buffer, KTL_ZSTREAM_DEFAULT_BUFSZ);
    }
    if (m_compressed) {
        ktl_zstream_allocate(m_zipped_buffer, KTL_ZSTREAM_DEFAULT_BUFSZ);
        m_zip_state = ktl_zstream_new_state();
        m_zip_status = inflateInit2(&m_zip_state, encoding.window_bits);
    }
    ktl_zstream_allocate(m_read_buffer, KTL_ZSTREAM_AREA_SIZE);
    m_opened = true;
}

void KTL_UNZIP_STREAMBUF::close(bool free_buffers) {
    if (m_opened && m_compressed) {
        inflateEnd(&m_zip_state);
    }
    m_opened = false;
    setg(nullptr, nullptr, nullptr);
    if (free_buffers) {
        m_read_buffer = KTL_ZSTREAM_BUFFER();
        m_zipped_buffer = KTL_ZSTREAM_BUFFER();
        m_crypt_buffer = KTL_ZSTREAM_BUFFER();
        m_cipher.reset();
    }
}

std::optional<size_t> KTL_UNZIP_STREAMBUF::read_trailer(std::span<unsigned char> trailer) {
    if (!m_opened) {
        return std::nullopt;
    }
    // A caller who knows the length has read every byte without ever meeting the end.
    if (gptr() == egptr() && m_zip_status == Z_OK) {
        underflow();
    }
    if (m_zip_status != Z_STREAM_END) {
        return std::nullopt;
    }
    if (m_gzip) {
        const size_t length = std::min(m_trailer_length, trailer.size());
        std::copy_n(m_trailer.data(), length, trailer.data());
        return length;
    }
    const size_t waiting = std::min<size_t>(m_zip_state.avail_in, trailer.size());
    std::copy_n(m_zip_state.next_in, waiting, trailer.data());
    return waiting + read_source(trailer.data() + waiting, trailer.size() - waiting);
}

KTL_ZSTREAM_ERROR_ENUM KTL_UNZIP_STREAMBUF::last_error() const {
    if (m_crypt_error != KTL_AES::SUCCESS) {
        return KTL_ZSTREAM_CRYPT_ERROR;
    }
    const KTL_ZSTREAM_ERROR_ENUM inflate_error = ktl_zstream_error_of(m_zip_status);
    return inflate_error != KTL_ZSTREAM_NO_ERROR ? inflate_error : m_trailer_error;
}

KTL_UNZIP_STREAMBUF::int_type KTL_UNZIP_STREAMBUF::underflow() {
    if (gptr() < egptr()) {
        return traits_type::to_int_type(*gptr());
    }
    if (!m_opened) {
        return traits_type::eof();
    }
    KTL_CHECK_TEXT(m_compressed || m_encrypted, "underflow: None of the buffers - that shouldn't happen here!");

    // What was decoded before a failure is delivered first; the next call then finds nothing and reports it.
    const size_t produced = m_compressed ? fill_from_inflate() : fill_from_cipher();
    if (produced == 0) {
        if (failed()) {
            m_owner.setstate(std::ios::badbit);
        }
        return traits_type::eof();
    }
    char* const area = reinterpret_cast<char*>(m_read_buffer.data());
    setg(area, area, area + produced);
    return traits_type::to_int_type(*area);
}

bool KTL_UNZIP_STREAMBUF::failed() const {
    return last_error() != KTL_ZSTREAM_NO_ERROR || m_source->fail();
}

bool KTL_UNZIP_STREAMBUF::has_more_input() const {
    return m_source->good() && m_crypt_error == KTL_AES::SUCCESS;
}

size_t KTL_UNZIP_STREAMBUF::fill_from_inflate() {
    constexpr uInt bufsz = KTL_ZSTREAM_AREA_SIZE;
    m_zip_state.next_out = m_read_buffer.data();
    m_zip_state.avail_out = bufsz;
    const bool had_ended = m_zip_status == Z_STREAM_END;

    // Data that is cut short ends the loop with Z_BUF_ERROR: inflate has no input and can make no progress.
    while (m_zip_status == Z_OK && m_zip_state.avail_out == bufsz) {
        fill_zipped_buffer();
        m_zip_status = inflate(&m_zip_state, Z_SYNC_FLUSH);
    }
    if (m_zip_status == Z_STREAM_END && m_encrypted) {
        check_remaining_ciphertext();
    }
    KTL_CHECK(bufsz >= m_zip_state.avail_out);
    const size_t produced = bufsz - m_zip_state.avail_out;
    if (m_gzip) {
        m_data_crc = crc32(m_data_crc, m_read_buffer.data(), static_cast<uInt>(produced));
        m_data_size += static_cast<uint32_t>(produced);
        if (m_zip_status == Z_STREAM_END && !had_ended) {
            check_gzip_trailer();
        }
    }
    return produced;
}

// Read as soon as the data ends, so that a reader learns of damage before it takes the data for whole. The data is
// still delivered; the next read then fails.
void KTL_UNZIP_STREAMBUF::check_gzip_trailer() {
    const size_t waiting = std::min<size_t>(m_zip_state.avail_in, m_trailer.size());
    std::copy_n(m_zip_state.next_in, waiting, m_trailer.data());
    m_zip_state.next_in += waiting;
    m_zip_state.avail_in -= static_cast<uInt>(waiting);
    m_trailer_length = waiting;
    if (waiting < m_trailer.size() && m_source->good()) {
        m_trailer_length += read_source(m_trailer.data() + waiting, m_trailer.size() - waiting);
    }
    if (m_trailer_length < m_trailer.size()) {
        m_trailer_error = KTL_ZSTREAM_BUFFER_ERROR;
    } else if (boost::endian::load_little_u32(&m_trailer[0]) != static_cast<uint32_t>(m_data_crc) ||
               boost::endian::load_little_u32(&m_trailer[4]) != m_data_size) {
        m_trailer_error = KTL_ZSTREAM_DATA_ERROR;
    }
}

void KTL_UNZIP_STREAMBUF::fill_zipped_buffer() {
    KTL_CHECK_TEXT(m_source != nullptr, "File input stream is invalid (NULL) in fill_zipped_buffer");
    unsigned char* const zipped = m_zipped_buffer.data();
    while (m_zip_state.avail_in == 0 && has_more_input()) {
        const size_t length = m_encrypted ? decrypt_chunk(zipped) : read_source(zipped, KTL_ZSTREAM_DEFAULT_BUFSZ);
        m_zip_state.next_in = zipped;
        m_zip_state.avail_in = static_cast<uInt>(length);
    }
}

// The padding may lie in a chunk that inflate did not need, and the file is whole only if it checks.
void KTL_UNZIP_STREAMBUF::check_remaining_ciphertext() {
    while (has_more_input()) {
        decrypt_chunk(m_zipped_buffer.data());
    }
}

size_t KTL_UNZIP_STREAMBUF::fill_from_cipher() {
    size_t produced = 0;
    while (has_more_input() && produced + KTL_ZSTREAM_DEFAULT_BUFSZ <= KTL_ZSTREAM_AREA_SIZE) {
        produced += decrypt_chunk(m_read_buffer.data() + produced);
    }
    return produced;
}

// The cipher keeps the last block back by itself. At the end of the file it rejects a body that is empty, is no whole
// number of blocks or has bad padding.
size_t KTL_UNZIP_STREAMBUF::decrypt_chunk(unsigned char* out) {
    KTL_CHECK_TEXT(m_source != nullptr, "File input stream is invalid (NULL) in fill_cryptic_buffer");
    const int length = static_cast<int>(read_source(m_crypt_buffer.data(), KTL_ZSTREAM_DEFAULT_BUFSZ));
    size_t produced = accept_plaintext(m_cipher->block_decrypt(m_crypt_buffer.data(), length, out));
    if (m_source->eof() && m_crypt_error == KTL_AES::SUCCESS) {
        produced += accept_plaintext(m_cipher->pad_decrypt(nullptr, 0, out + produced));
    }
    return produced;
}

size_t KTL_UNZIP_STREAMBUF::accept_plaintext(int cipher_result) {
    if (cipher_result < 0) {
        m_crypt_error = cipher_result;
        return 0;
    }
    return static_cast<size_t>(cipher_result);
}

size_t KTL_UNZIP_STREAMBUF::read_source(unsigned char* out, size_t size) {
    m_source->read(reinterpret_cast<char*>(out), static_cast<std::streamsize>(size));
    m_source->clear(m_source->rdstate() & ~std::ios::failbit);  // a short read is no failure
    return static_cast<size_t>(m_source->gcount());
}
