#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <iosfwd>
#include <string>
#include <vector>

#include "trelk/nuk/ktl/ktl_export.h"

// An MD5 digest (RFC 1321).
//
//     std::string hex;
//     KTL_MD5("abc").hex_digest(&hex);
//
// Either construct it from the whole input, or update() an empty one and finalize() it. Updating after that, or
// asking for the digest before, changes nothing and posts a debug message. One thread at a time.
class KTL_EXPORT KTL_MD5 {
public:
    static constexpr size_t LENGTH_OF_RAW_DIGEST = 16;
    static constexpr size_t LENGTH_OF_WELL_FORMED_DIGEST = 32;

    KTL_MD5();

    // Each of these feeds its input as update() does and finalizes.
    KTL_MD5(const unsigned char* data, unsigned length);
    explicit KTL_MD5(const char* text);
    explicit KTL_MD5(FILE* file);
    explicit KTL_MD5(std::istream& stream);

    void update(const unsigned char* data, unsigned length);
    void update(const char* data, unsigned length);
    // Reads to the end of the file and closes it.
    void update(FILE* file);
    // Reads to the end of the stream, which need not be seekable. A read error shows in the stream's badbit.
    void update(std::istream& stream);

    void finalize();

    // The 16 bytes of the digest. Like the other getters, false before finalize().
    bool raw_digest(unsigned char* out) const;
    bool raw_digest(std::vector<unsigned char>* out) const;

    // 32 lower-case digits; but the older form when the INI switch "use_pre_v12.0_md5_hex_digest" was on at the first
    // call in the process.
    bool hex_digest(std::string* out) const;

    // The form that older releases stored: each byte without its leading zero.
    bool hex_digest_pre_121(std::string* out) const;

    // Tests the length only.
    static bool is_hex_digest_well_formed(const std::string& digest);

private:
    static constexpr size_t BLOCK_SIZE = 64;

    void init();
    void transform(const unsigned char* block);
    bool accepts_input() const;
    bool full_hex_digest(std::string* out) const;

    std::array<uint32_t, 4> m_state;
    uint64_t m_byte_count;
    std::array<unsigned char, BLOCK_SIZE> m_buffer{};
    std::array<unsigned char, LENGTH_OF_RAW_DIGEST> m_digest{};
    bool m_finalized;
};

// Turns a 32-digit digest into the older form. A text of any other length is copied unchanged.
KTL_EXPORT void ktl_convert_md5_hex_digest_to_pre_121_format(const std::string& digest, std::string& out);
