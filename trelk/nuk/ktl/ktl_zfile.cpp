#include "trelk/nuk/ktl/ktl_zfile.h"

#include <zlib.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "trelk/nuk/ktl/ktl_md5.h"
#include "trelk/nuk/ktl/ktl_zstream.h"

namespace {

// The key that a passphrase stands for.
class PASSPHRASE_KEY {
public:
    explicit PASSPHRASE_KEY(const char* passphrase)
        : m_present(passphrase != nullptr && KTL_MD5(passphrase).raw_digest(m_bytes.data())) {}

    const unsigned char* get() const { return m_present ? m_bytes.data() : nullptr; }

private:
    std::array<unsigned char, KTL_MD5::LENGTH_OF_RAW_DIGEST> m_bytes{};
    bool m_present;
};

// What a gzip trailer says about the data.
struct DATA_SUMMARY {
    uint32_t crc = 0;
    uint32_t size = 0;
};

std::ios::openmode mode_of(bool binary) {
    return binary ? std::ios::binary : std::ios::openmode{};
}

// Opening such an output would truncate the input before it is read.
bool is_same_file(const char* in_path, const char* out_path) {
    std::error_code no_such_file;
    return std::filesystem::equivalent(in_path, out_path, no_such_file);
}

// Leaves `in` failed only when reading failed, not because it came to its end. `summary` may be null.
void copy_data(std::istream& in, std::ostream& out, DATA_SUMMARY* summary) {
    std::vector<char> block(KTL_ZSTREAM_DEFAULT_BUFSZ);
    while (in.good() && out.good()) {
        const std::streamsize length = in.read(block.data(), std::ssize(block)).gcount();
        in.clear(in.rdstate() & ~std::ios::failbit);
        out.write(block.data(), length);
        if (summary != nullptr) {
            const auto* bytes = reinterpret_cast<const unsigned char*>(block.data());
            summary->crc = static_cast<uint32_t>(crc32(summary->crc, bytes, static_cast<uInt>(length)));
            summary->size += static_cast<uint32_t>(length);
        }
    }
}

}  // namespace

bool ktl_encrypt_and_compress_file(const char* in_path, const char* out_path, const char* passphrase, bool compress,
                                   bool binary_input) {
    return ktl_encrypt_and_compress_file(in_path, out_path, PASSPHRASE_KEY(passphrase).get(), compress, binary_input);
}

bool ktl_encrypt_and_compress_file(const char* in_path, const char* out_path, const unsigned char* key, bool compress,
                                   bool binary_input) {
    std::vystra_ifstream in(in_path, mode_of(binary_input));
    if (!in || out_path == nullptr || is_same_file(in_path, out_path)) {
        return false;
    }
    KTL_ZOFSTREAM out(out_path, std::ios::binary, compress, key);
    copy_data(in, out, nullptr);
    out.close();
    return !in.fail() && !out.fail();
}

bool ktl_decrypt_and_decompress_file(const char* in_path, const char* out_path, const char* passphrase,
                                     bool binary_output) {
    KTL_ZIFSTREAM in(in_path, std::ios::binary, PASSPHRASE_KEY(passphrase).get());
    if (!in || out_path == nullptr || is_same_file(in_path, out_path)) {
        return false;
    }
    std::vystra_ofstream out(out_path, mode_of(binary_output));
    DATA_SUMMARY copied;
    copy_data(in, out, in.is_gzip() ? &copied : nullptr);
    in.close();
    out.close();
    const bool matches_trailer =
        !in.is_gzip() || (in.get_gzip_crc() == copied.crc && in.get_gzip_data_size() == copied.size);
    return !in.fail() && !out.fail() && in.last_error() == KTL_ZSTREAM_NO_ERROR && matches_trailer;
}

bool ktl_is_file_encrypted(const char* path) {
    return KTL_ZIFSTREAM().is_encrypted(path);
}

bool ktl_is_file_compressed(const char* path) {
    return KTL_ZIFSTREAM().is_zstream(path);
}
