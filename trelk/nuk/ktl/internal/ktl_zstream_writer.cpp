#include "trelk/nuk/ktl/internal/ktl_zstream_writer.h"

#include <algorithm>
#include <utility>

#include "trelk/nuk/ktl/internal/ktl_check.h"

namespace {

constexpr int MEMORY_LEVEL = 8;
constexpr size_t OUTPUT_SIZE = KTL_ZSTREAM_DEFAULT_BUFSZ;

}  // namespace

void KTL_ZIP_STREAMBUF::open(std::ostream* destination, const KTL_ZSTREAM_ENCODING& encoding, int level) {
    KTL_CHECK_TEXT(destination != nullptr, "Do not open to NULL ostream!");
    KTL_CHECK(!m_opened);
    m_destination = destination;
    m_compressing = encoding.compressed;
    m_encrypting = encoding.key != nullptr;
    m_keeps_crc = encoding.window_bits == KTL_GZIP_WINDOW_BITS;
    m_zip_status = Z_OK;
    m_crypt_error = KTL_AES::SUCCESS;
    m_crc = 0;
    m_crypt_leftover = 0;
    m_output_used = 0;
    m_output_position.reset();

    if (m_encrypting) {
        ktl_zstream_init_cipher(m_cipher, KTL_AES::ENCRYPT, encoding);
        ktl_zstream_allocate(m_crypt_buffer, KTL_ZSTREAM_DEFAULT_BUFSZ);
    }
    if (m_compressing) {
        ktl_zstream_allocate(m_zipped_buffer, KTL_ZSTREAM_DEFAULT_BUFSZ);
        m_zip_state = ktl_zstream_new_state();
        m_zip_status = deflateInit2(&m_zip_state, std::min(level, Z_BEST_COMPRESSION), Z_DEFLATED, encoding.window_bits,
                                    MEMORY_LEVEL, Z_DEFAULT_STRATEGY);
    }
    ktl_zstream_allocate(m_write_buffer, KTL_ZSTREAM_AREA_SIZE);
    ktl_zstream_allocate(m_output, OUTPUT_SIZE);
    reset_put_area();
    m_opened = true;
}

bool KTL_ZIP_STREAMBUF::flush(int zlib_mode) {
    KTL_CHECK_TEXT(m_opened, "Trying to flush closed buffer");
    KTL_CHECK_TEXT(m_destination != nullptr, "File output stream is invalid (NULL) in flush");
    KTL_CHECK_TEXT(m_compressing || m_encrypting, "flush: Non-zip AND non-crypt buffer should not be here!");
    bool written = encode_put_area(zlib_mode);
    if (written && m_encrypting && zlib_mode == Z_FINISH) {
        written = write_ciphertext(m_cipher->pad_encrypt(nullptr, 0, m_crypt_buffer.data()));
    }
    written = write_output() && written;
    return m_destination->flush().good() && written;
}

void KTL_ZIP_STREAMBUF::close(bool free_buffers) {
    if (m_opened && m_compressing) {
        deflateEnd(&m_zip_state);
    }
    m_opened = false;
    setp(nullptr, nullptr);
    if (free_buffers) {
        m_write_buffer = KTL_ZSTREAM_BUFFER();
        m_zipped_buffer = KTL_ZSTREAM_BUFFER();
        m_crypt_buffer = KTL_ZSTREAM_BUFFER();
        m_output = KTL_ZSTREAM_BUFFER();
        m_cipher.reset();
    }
}

KTL_ZSTREAM_ERROR_ENUM KTL_ZIP_STREAMBUF::last_error() const {
    const KTL_ZSTREAM_ERROR_ENUM error = ktl_zstream_error_of(m_zip_status);
    return error == KTL_ZSTREAM_NO_ERROR && m_crypt_error != KTL_AES::SUCCESS ? KTL_ZSTREAM_CRYPT_ERROR : error;
}

KTL_ZIP_STREAMBUF::int_type KTL_ZIP_STREAMBUF::overflow(int_type character) {
    if (!m_opened) {
        return traits_type::eof();
    }
    KTL_CHECK_TEXT(m_compressing || m_encrypting, "Non-zip AND non-crypt buffer should not be here!");
    if (!encode_put_area(Z_NO_FLUSH)) {
        return traits_type::eof();
    }
    return character == traits_type::eof() ? traits_type::not_eof(character)
                                           : sputc(traits_type::to_char_type(character));
}

int KTL_ZIP_STREAMBUF::sync() {
    return flush(Z_SYNC_FLUSH) ? 0 : -1;
}

void KTL_ZIP_STREAMBUF::reset_put_area() {
    char* const area = reinterpret_cast<char*>(m_write_buffer.data());
    setp(area, area + KTL_ZSTREAM_AREA_SIZE);
}

bool KTL_ZIP_STREAMBUF::encode_put_area(int zlib_mode) {
    KTL_CHECK(this->pptr() >= this->pbase());
    const BYTES data(m_write_buffer.data(), static_cast<size_t>(pptr() - pbase()));
    reset_put_area();
    return m_compressing ? compress(data, zlib_mode) : emit(data);
}

bool KTL_ZIP_STREAMBUF::compress(BYTES data, int zlib_mode) {
    if (m_keeps_crc) {
        m_crc = static_cast<uint32_t>(crc32_z(m_crc, data.data(), data.size()));
    }
    m_zip_state.next_in = data.data();
    m_zip_state.avail_in = static_cast<uInt>(data.size());

    // deflate has used up its input and done the flush only when it leaves output space free.
    while (m_zip_status == Z_OK) {
        m_zip_state.next_out = m_zipped_buffer.data();
        m_zip_state.avail_out = KTL_ZSTREAM_DEFAULT_BUFSZ;
        const int status = deflate(&m_zip_state, zlib_mode);
        m_zip_status = status == Z_BUF_ERROR ? Z_OK : status;  // there was merely nothing to do
        KTL_CHECK(KTL_ZSTREAM_DEFAULT_BUFSZ >= m_zip_state.avail_out);
        if (!emit({m_zipped_buffer.data(), KTL_ZSTREAM_DEFAULT_BUFSZ - m_zip_state.avail_out})) {
            return false;
        }
        if (m_zip_state.avail_out != 0) {
            break;
        }
    }
    return m_zip_status == (zlib_mode == Z_FINISH ? Z_STREAM_END : Z_OK);
}

bool KTL_ZIP_STREAMBUF::emit(BYTES data) {
    return m_encrypting ? encrypt(data) : write(data);
}

bool KTL_ZIP_STREAMBUF::encrypt(BYTES data) {
    while (!data.empty()) {
        const int length = static_cast<int>(std::min<size_t>(data.size(), KTL_ZSTREAM_DEFAULT_BUFSZ));
        const int enciphered = m_cipher->block_encrypt(data.data(), length, m_crypt_buffer.data());
        m_crypt_leftover += length - enciphered;
        if (!write_ciphertext(enciphered)) {
            return false;
        }
        KTL_CHECK(m_crypt_leftover >= 0);
        KTL_CHECK(m_crypt_leftover <= KTL_MIN_ENCR_BLOCK_SIZE);
        data = data.subspan(static_cast<size_t>(length));
    }
    return true;
}

bool KTL_ZIP_STREAMBUF::write_ciphertext(int cipher_result) {
    if (cipher_result < 0) {
        m_crypt_error = cipher_result;
    }
    return m_crypt_error == KTL_AES::SUCCESS && write({m_crypt_buffer.data(), static_cast<size_t>(cipher_result)});
}

// The rule: the destination is only ever written up to the next offset in the file that is a multiple of OUTPUT_SIZE,
// so that after the first write every write starts on such an offset and covers whole file pages. Data that reaches
// the next offset goes straight through when nothing is gathered; the rest is gathered in m_output until it does, and
// flush or close write what is left. A destination that cannot tell its position counts as starting at 0.
bool KTL_ZIP_STREAMBUF::write(BYTES data) {
    if (!m_output_position) {
        const std::streamoff header = m_destination->flush().tellp();  // a file buffer holding it may answer 0
        m_output_position = header > 0 ? static_cast<uint64_t>(header) : 0;
    }
    while (!data.empty()) {
        const size_t boundary = OUTPUT_SIZE - *m_output_position % OUTPUT_SIZE;
        if (m_output_used == 0 && data.size() >= boundary) {
            if (!m_destination->write(reinterpret_cast<const char*>(data.data()), std::ssize(data.first(boundary)))) {
                return false;
            }
            *m_output_position += boundary;
            data = data.subspan(boundary);
            continue;
        }
        const size_t count = std::min(data.size(), boundary - m_output_used);
        std::copy_n(data.data(), count, m_output.data() + m_output_used);
        m_output_used += count;
        data = data.subspan(count);
        if (m_output_used == boundary && !write_output()) {
            return false;
        }
    }
    return true;
}

bool KTL_ZIP_STREAMBUF::write_output() {
    const auto count = std::exchange(m_output_used, 0);
    if (m_output_position) {
        *m_output_position += count;
    }
    return m_destination->write(reinterpret_cast<const char*>(m_output.data()), static_cast<std::streamsize>(count))
        .good();
}
