#include "trelk/nuk/ktl/ktl_zstream.h"

#include <array>
#include <boost/endian/conversion.hpp>
#include <limits>
#include <string>

#include "trelk/nuk/ktl/internal/ktl_check.h"
#include "trelk/nuk/ktl/internal/ktl_plain_streambuf.h"
#include "trelk/nuk/ktl/internal/ktl_zstream_reader.h"
#include "trelk/nuk/ktl/internal/ktl_zstream_writer.h"
#include "trelk/nuk/mem/mem_string.h"

using namespace std::string_view_literals;

namespace {

constexpr std::string_view COMPRESSED_HEADER = "\xAC\x0F\x01\0\0\0\0\0"sv;
constexpr std::string_view COMPRESSED_ENCRYPTED_HEADER = "\xAC\xEF\x01\0\0\0\0\0"sv;
constexpr std::string_view ENCRYPTED_HEADER = "\xAE\x0F\x01\0\0\0\0\0"sv;

// RFC 1952: the magic bytes and the method, then flags, time, extra flags and operating system.
constexpr std::string_view GZIP_HEADER = "\x1F\x8B\x08\0\0\0\0\0\0\x0B"sv;
constexpr std::string_view GZIP_MAGIC = GZIP_HEADER.substr(0, 3);
constexpr int GZIP_BYTES_AFTER_FLAGS = 6;
constexpr int GZIP_HEADER_CRC_SIZE = 2;
enum GZIP_FLAG { FHCRC = 1 << 1, FEXTRA = 1 << 2, FNAME = 1 << 3, FCOMMENT = 1 << 4 };

// The CRC-32 of the data, then its length.
using GZIP_TRAILER = std::array<unsigned char, 2 * sizeof(uint32_t)>;

constexpr std::ios::iostate FAILURE_BITS = std::ios::badbit | std::ios::failbit;

std::string_view header_of(bool compress, bool encrypt, bool gzip) {
    if (gzip) {
        return GZIP_HEADER;
    }
    if (!encrypt) {
        return COMPRESSED_HEADER;
    }
    return compress ? COMPRESSED_ENCRYPTED_HEADER : ENCRYPTED_HEADER;
}

int window_bits(bool gzip) {
    return gzip ? KTL_GZIP_WINDOW_BITS : KTL_ZLIB_WINDOW_BITS;
}

void skip_gzip_fields(std::istream& file) {
    const int flags = file.get();
    file.ignore(GZIP_BYTES_AFTER_FLAGS);
    if (flags & FEXTRA) {
        unsigned char length[sizeof(uint16_t)] = {};
        file.read(reinterpret_cast<char*>(length), sizeof length);
        file.ignore(boost::endian::load_little_u16(length));
    }
    for (const GZIP_FLAG text_field : {FNAME, FCOMMENT}) {
        if (flags & text_field) {
            file.ignore(std::numeric_limits<std::streamsize>::max(), '\0');
        }
    }
    if (flags & FHCRC) {
        file.ignore(GZIP_HEADER_CRC_SIZE);
    }
    if (file.eof()) {
        file.setstate(std::ios::failbit);
    }
}

void check_is_closed(bool is_open, const char* path) {
    if (is_open) {
        std::string text;
        MEM_DETAIL::stl_raw_sprintf(&text, "Close the previously opened stream before reopening as %s!", path);
        KTL_FAIL(text.c_str());
    }
}

// A destructor must not throw, whatever the stream's exception mask asks for, and leaves no buffer behind.
template <typename STREAM>
void close_on_destruction(STREAM& stream) {
    stream.exceptions(std::ios::goodbit);
    if (stream.is_open()) {
        stream.close(true);
    }
    stream.rdbuf(nullptr);
}

}  // namespace

// ---- Output ----

KTL_ZOFSTREAM::KTL_ZOFSTREAM(const char* path, openmode mode) : KTL_ZOFSTREAM(path, mode, true) {}

KTL_ZOFSTREAM::KTL_ZOFSTREAM(const char* path, openmode mode, bool compress, const unsigned char* key, int key_length)
    : std::ostream(nullptr) {
    if (path != nullptr) {
        open(path, mode, compress, key, key_length);
    }
}

KTL_ZOFSTREAM::~KTL_ZOFSTREAM() {
    close_on_destruction(*this);
}

void KTL_ZOFSTREAM::open(const char* path, openmode mode) {
    open(path, mode, true);
}

void KTL_ZOFSTREAM::open(const char* path, openmode mode, bool compress, const unsigned char* key, int key_length,
                         int level, bool gzip) {
    KTL_CHECK_TEXT(path != nullptr, "NULL output stream filename");
    KTL_CHECK_TEXT((mode & in) == 0, "Input mode is illegal for output stream");
    check_is_closed(is_open(), path);
    m_gzip_trailer_due = false;
    m_file.clear();

    const bool encrypt = key != nullptr;
    const bool plain = !compress && !encrypt;
    m_file.open(path, plain ? mode : binary);
    if (plain || !m_file.good()) {
        rdbuf(m_file.rdbuf());
    } else {
        if (!m_zip_buffer) {
            m_zip_buffer = std::make_unique<KTL_ZIP_STREAMBUF>();
        }
        rdbuf(m_zip_buffer.get());
        const bool as_gzip = gzip && !encrypt;  // a gzip header cannot say that the data is encrypted
        m_zip_buffer->open(&m_file, {compress, window_bits(as_gzip), key, key_length}, level);
        add_header(compress, encrypt, as_gzip);
    }
    clear(m_file.rdstate());
}

void KTL_ZOFSTREAM::close(bool free_buffers) {
    bool finished = true;
    if (uses_zip_buffer() && is_open()) {
        finished = m_zip_buffer->flush(Z_FINISH);
        add_footer();
    }
    if (m_zip_buffer) {
        m_zip_buffer->close(free_buffers);
    }
    m_file.close();
    if (!finished) {
        setstate(badbit);
    }
    update_stream_state();
}

KTL_ZSTREAM_ERROR_ENUM KTL_ZOFSTREAM::last_error() const {
    return uses_zip_buffer() ? m_zip_buffer->last_error() : KTL_ZSTREAM_NO_ERROR;
}

std::ostream& KTL_ZOFSTREAM::endl(std::ostream& stream) {
    return stream << '\n';
}

bool KTL_ZOFSTREAM::uses_zip_buffer() const {
    return m_zip_buffer && rdbuf() == m_zip_buffer.get();
}

void KTL_ZOFSTREAM::add_header(bool compress, bool encrypt, bool gzip) {
    m_file << header_of(compress, encrypt, gzip);
    m_gzip_trailer_due = gzip;
}

void KTL_ZOFSTREAM::add_footer() {
    if (m_gzip_trailer_due) {
        GZIP_TRAILER trailer;
        boost::endian::store_little_u32(&trailer[0], m_zip_buffer->crc());
        boost::endian::store_little_u32(&trailer[sizeof(uint32_t)], m_zip_buffer->data_size());
        m_file.write(reinterpret_cast<const char*>(trailer.data()), trailer.size());
    }
}

void KTL_ZOFSTREAM::update_stream_state() {
    setstate(m_file.rdstate() & FAILURE_BITS);
}

// ---- Input ----

KTL_ZIFSTREAM::KTL_ZIFSTREAM(const char* path, openmode mode, const unsigned char* key, int key_length)
    : std::istream(nullptr) {
    if (path != nullptr) {
        open(path, mode, key, key_length);
    }
}

KTL_ZIFSTREAM::~KTL_ZIFSTREAM() {
    close_on_destruction(*this);
}

void KTL_ZIFSTREAM::open(const char* path, openmode mode, const unsigned char* key, int key_length) {
    KTL_CHECK_TEXT(path != nullptr, "NULL input stream filename");
    check_is_closed(is_open(), path);
    refresh();
    rdbuf(m_file.rdbuf());

    std::string taken;
    if (!read_header(path, taken)) {
        open_plain(path, mode, std::move(taken));
    } else if (m_encrypted && key == nullptr) {
        m_open_error = KTL_ZSTREAM_MISSING_KEY_ERROR;
        m_file.close();
        m_file.setstate(failbit);
    } else if (!m_file.good()) {
        m_open_error = KTL_ZSTREAM_BUFFER_ERROR;  // the header is cut short
    } else {
        if (!m_unzip_buffer) {
            m_unzip_buffer = std::make_unique<KTL_UNZIP_STREAMBUF>(*this);
        }
        rdbuf(m_unzip_buffer.get());
        m_unzip_buffer->open(&m_file, {m_compressed, window_bits(m_gzip), m_encrypted ? key : nullptr, key_length});
    }
    clear(m_file.rdstate());
}

// The file stays open with what telling its form took from it. Only a mode that writes needs another open.
void KTL_ZIFSTREAM::open_plain(const char* path, openmode mode, std::string taken) {
    if ((mode & (out | app | trunc)) != 0) {
        m_file.close();
        m_file.clear();
        m_file.open(path, mode);
        return;
    }
    if (!m_file.is_open()) {
        return;
    }
    if (!m_plain_buffer) {
        m_plain_buffer = std::make_unique<KTL_PLAIN_STREAMBUF>();
    }
    m_plain_buffer->open(std::move(taken), m_file.rdbuf());
    rdbuf(m_plain_buffer.get());
    if ((mode & ate) != 0) {
        m_plain_buffer->pubseekoff(0, end, in);
    }
}

void KTL_ZIFSTREAM::close(bool free_buffers) {
    if (uses_unzip_buffer() && is_open()) {
        read_footer();
    }
    if (m_unzip_buffer) {
        m_unzip_buffer->close(free_buffers);
    }
    m_file.close();
    update_stream_state();
}

KTL_ZSTREAM_ERROR_ENUM KTL_ZIFSTREAM::last_error() const {
    return uses_unzip_buffer() ? m_unzip_buffer->last_error() : m_open_error;
}

bool KTL_ZIFSTREAM::is_zstream(const char* path) {
    probe(path);
    return m_compressed || m_encrypted;
}

bool KTL_ZIFSTREAM::is_encrypted(const char* path) {
    probe(path);
    return m_encrypted;
}

bool KTL_ZIFSTREAM::uses_unzip_buffer() const {
    return m_unzip_buffer && rdbuf() == m_unzip_buffer.get();
}

void KTL_ZIFSTREAM::refresh() {
    m_compressed = m_encrypted = m_gzip = false;
    m_gzip_crc = m_gzip_data_size = 0;
    m_open_error = KTL_ZSTREAM_NO_ERROR;
}

void KTL_ZIFSTREAM::probe(const char* path) {
    if (is_open() || path == nullptr) {
        return;
    }
    refresh();
    std::string taken;
    read_header(path, taken);
    m_file.close();
    rdbuf(m_file.rdbuf());  // which also clears the state
}

// Leaves the file open behind its header. A file without one is plain, and `taken` holds the bytes read from it: no
// more than a header could be, read one by one, so that no byte is read that a header does not need.
bool KTL_ZIFSTREAM::read_header(const char* path, std::string& taken) {
    m_file.open(path, binary);
    std::streambuf& file = *m_file.rdbuf();
    const auto take_up_to = [&](size_t length) {
        while (taken.size() < length) {
            const int_type character = file.sbumpc();
            if (traits_type::eq_int_type(character, traits_type::eof())) {
                return;
            }
            taken += traits_type::to_char_type(character);
        }
    };
    take_up_to(GZIP_MAGIC.size());
    if (taken == GZIP_MAGIC) {
        m_compressed = m_gzip = true;
        skip_gzip_fields(m_file);
        return true;
    }
    for (const std::string_view header : {COMPRESSED_HEADER, COMPRESSED_ENCRYPTED_HEADER, ENCRYPTED_HEADER}) {
        if (header.starts_with(taken) && taken.size() == GZIP_MAGIC.size()) {
            take_up_to(header.size());
            break;
        }
    }
    if (taken == COMPRESSED_HEADER) {
        m_compressed = true;
    } else if (taken == COMPRESSED_ENCRYPTED_HEADER) {
        m_compressed = m_encrypted = true;
    } else if (taken == ENCRYPTED_HEADER) {
        m_encrypted = true;
    }
    return m_compressed || m_encrypted;
}

void KTL_ZIFSTREAM::read_footer() {
    GZIP_TRAILER trailer{};
    const std::optional<size_t> length = m_gzip ? m_unzip_buffer->read_trailer(trailer) : std::nullopt;
    if (!length) {
        return;
    }
    if (*length >= sizeof(uint32_t)) {
        m_gzip_crc = boost::endian::load_little_u32(&trailer[0]);
    }
    if (*length == trailer.size()) {
        m_gzip_data_size = boost::endian::load_little_u32(&trailer[sizeof(uint32_t)]);
    } else {
        m_file.setstate(failbit);
    }
}

void KTL_ZIFSTREAM::update_stream_state() {
    setstate(m_file.rdstate() & FAILURE_BITS);
}
