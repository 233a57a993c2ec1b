// File streams that compress and encrypt.
//
//     KTL_ZOFSTREAM out("design.dat", std::ios::out, true, key, 16);
//     out << netlist;
//     out.close();  // a full disk shows here at the latest
//
//     KTL_ZIFSTREAM in("design.dat", std::ios::in, key, 16);
//
// A file is plain, compressed, encrypted, both, or gzip; the reader tells the form from the first bytes.
// A key is 16, 24 or 32 bytes long. The cipher is AES in ECB mode without authentication: it hides data from a casual
// look but shows repeated blocks and does not detect tampering.
//
// Trouble with files and data shows in the stream state and in last_error(). A null path, a bad key length and opening
// a stream that is open are internal errors. Only a plain file can seek. One thread at a time for each stream.
#pragma once

#include <cstdint>
#include <istream>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>

#include "trelk/h/vystra_fstream.h"
#include "trelk/nuk/ktl/ktl_export.h"

// The size of the pieces in which files are read and written.
inline constexpr int KTL_ZSTREAM_DEFAULT_BUFSZ = 32768;
inline constexpr int KTL_ZSTREAM_DEFAULT_KEY_LENGTH = 16;
inline constexpr int KTL_ZSTREAM_DEFAULT_LEVEL = -1;

enum KTL_ZSTREAM_ERROR_ENUM {
    KTL_ZSTREAM_NO_ERROR = 0,
    KTL_ZSTREAM_STREAM_ERROR = 1,
    KTL_ZSTREAM_DATA_ERROR = 2,  // damaged compressed data, or a wrong key
    KTL_ZSTREAM_MEMORY_ERROR = 3,
    KTL_ZSTREAM_BUFFER_ERROR = 4,  // compressed data that is cut short
    KTL_ZSTREAM_VERSION_ERROR = 5,
    KTL_ZSTREAM_MISSING_KEY_ERROR = 6,
    KTL_ZSTREAM_CRYPT_ERROR = 7,  // damaged ciphertext, or a wrong key
    KTL_ZSTREAM_UNKNOWN_ERROR = 9,
};

class KTL_ZIP_STREAMBUF;
class KTL_UNZIP_STREAMBUF;
class KTL_PLAIN_STREAMBUF;

class KTL_EXPORT KTL_ZOFSTREAM : public std::ostream {
public:
    // Both open `path` unless it is null; the first compresses it.
    explicit KTL_ZOFSTREAM(const char* path = nullptr, openmode mode = out);
    KTL_ZOFSTREAM(const char* path, openmode mode, bool compress, const unsigned char* key = nullptr,
                  int key_length = KTL_ZSTREAM_DEFAULT_KEY_LENGTH);
    ~KTL_ZOFSTREAM() override;

    // Opens a compressed file.
    void open(const char* path, openmode mode = out);

    // `mode` must not hold `in` and counts for a plain file only: every other form truncates. A null key means no
    // encryption. `level` is zlib's, 0 to 9. `gzip` counts only with compression and without a key.
    void open(const char* path, openmode mode, bool compress, const unsigned char* key = nullptr,
              int key_length = KTL_ZSTREAM_DEFAULT_KEY_LENGTH, int level = KTL_ZSTREAM_DEFAULT_LEVEL,
              bool gzip = false);

    // Finishes the file; test the stream afterwards. The buffers are kept for the next open unless `free_buffers`.
    // Closing a stream that is not open sets failbit.
    void close(bool free_buffers = false);

    int is_open() const { return m_file.is_open(); }
    KTL_ZSTREAM_ERROR_ENUM last_error() const;

    // A line end without the flush of std::endl, which would spoil the compression.
    static std::ostream& endl(std::ostream& stream);

private:
    bool uses_zip_buffer() const;
    void add_header(bool compress, bool encrypt, bool gzip);
    void add_footer();
    void update_stream_state();

    std::unique_ptr<KTL_ZIP_STREAMBUF> m_zip_buffer;
    std::vystra_ofstream m_file;
    bool m_gzip_trailer_due = false;
};

// Damaged or cut data first delivers what could be decoded and then sets badbit.
class KTL_EXPORT KTL_ZIFSTREAM : public std::istream {
public:
    // Opens `path` unless it is null.
    explicit KTL_ZIFSTREAM(const char* path = nullptr, openmode mode = in, const unsigned char* key = nullptr,
                           int key_length = KTL_ZSTREAM_DEFAULT_KEY_LENGTH);
    ~KTL_ZIFSTREAM() override;

    // `mode` counts for a plain file only, the key for an encrypted one only. An encrypted file without a key leaves
    // the stream closed and failed. The file is opened once: a pipe, such as `<(command)` names, reads whole.
    void open(const char* path, openmode mode = in, const unsigned char* key = nullptr,
              int key_length = KTL_ZSTREAM_DEFAULT_KEY_LENGTH);

    // The buffers are kept for the next open unless `free_buffers`. A gzip trailer that is cut short sets failbit.
    void close(bool free_buffers = false);

    int is_open() const { return m_file.is_open(); }
    KTL_ZSTREAM_ERROR_ENUM last_error() const;

    // Only the first member of a gzip file is read. Its trailer is read and checked against the data as soon as the
    // data ends: a trailer that is cut short gives KTL_ZSTREAM_BUFFER_ERROR, a CRC-32 or a length that differs
    // KTL_ZSTREAM_DATA_ERROR, and the next read sets badbit; the data itself is delivered first. The values are known
    // once the file has been read to its end and closed (0 until then).
    bool is_gzip() const { return m_gzip; }
    unsigned long get_gzip_crc() const { return m_gzip_crc; }
    unsigned long get_gzip_data_size() const { return m_gzip_data_size; }

    // Whether the file at `path` is anything but plain, or is encrypted; false when it cannot be read. While a file
    // is open, and for a null path, they answer for the file last opened or probed.
    bool is_zstream(const char* path = nullptr);
    bool is_encrypted(const char* path = nullptr);

private:
    bool uses_unzip_buffer() const;
    void refresh();
    void probe(const char* path);
    bool read_header(const char* path, std::string& taken);
    void open_plain(const char* path, openmode mode, std::string taken);
    void read_footer();
    void update_stream_state();

    std::unique_ptr<KTL_UNZIP_STREAMBUF> m_unzip_buffer;
    std::unique_ptr<KTL_PLAIN_STREAMBUF> m_plain_buffer;
    std::vystra_ifstream m_file;
    bool m_compressed = false;
    bool m_encrypted = false;
    bool m_gzip = false;
    uint32_t m_gzip_crc = 0;
    uint32_t m_gzip_data_size = 0;
    KTL_ZSTREAM_ERROR_ENUM m_open_error = KTL_ZSTREAM_NO_ERROR;
};
