#include "trelk/nuk/ktl/ktl_md5.h"

#include <fmt/format.h>

#include <algorithm>
#include <bit>
#include <boost/endian/conversion.hpp>
#include <cstring>
#include <istream>
#include <utility>

#include "trelk/nuk/cfg_ini/cfg_ini_reader.h"
#include "trelk/nuk/ktl/internal/ktl_check.h"
#include "trelk/nuk/ktl/internal/ktl_debug.h"

namespace {

using STATE = std::array<uint32_t, 4>;

constexpr size_t READ_SIZE = 1024;
constexpr size_t STEPS_PER_ROUND = 16;
constexpr STATE INITIAL_STATE = {0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476};

// The integer part of 2^32 * |sin(step + 1)|.
constexpr std::array<uint32_t, 64> SINES = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391,
};

// The four auxiliary functions of RFC 1321. x is the word that was computed last, so each is arranged to use it late.
constexpr uint32_t F(uint32_t x, uint32_t y, uint32_t z) {
    return z ^ (x & (y ^ z));
}
constexpr uint32_t G(uint32_t x, uint32_t y, uint32_t z) {
    return (y & ~z) + (x & z);
}
constexpr uint32_t H(uint32_t x, uint32_t y, uint32_t z) {
    return x ^ (y ^ z);
}
constexpr uint32_t I(uint32_t x, uint32_t y, uint32_t z) {
    return y ^ (x | ~z);
}

struct ROUND {
    uint32_t (*mix)(uint32_t, uint32_t, uint32_t);
    size_t first_word;
    size_t word_stride;
    std::array<int, 4> rotations;
};

constexpr ROUND ROUNDS[] = {
    {F, 0, 1, {7, 12, 17, 22}},
    {G, 1, 5, {5, 9, 14, 20}},
    {H, 5, 3, {4, 11, 16, 23}},
    {I, 0, 7, {6, 10, 15, 21}},
};

template <size_t STEP>
STATE run_step(STATE state, const unsigned char* block) {
    constexpr ROUND round = ROUNDS[STEP / STEPS_PER_ROUND];
    constexpr size_t word_index = (round.first_word + round.word_stride * STEP) % STEPS_PER_ROUND;
    const uint32_t word = boost::endian::load_little_u32(block + sizeof(uint32_t) * word_index);
    const auto [a, b, c, d] = state;
    const uint32_t sum = a + word + SINES[STEP] + round.mix(b, c, d);
    return {d, b + std::rotl(sum, round.rotations[STEP % round.rotations.size()]), b, c};
}

// Unrolled at compile time, so that the tables fold into constants.
template <size_t... STEPS>
STATE run_steps(STATE state, const unsigned char* block, std::index_sequence<STEPS...>) {
    ((state = run_step<STEPS>(state, block)), ...);
    return state;
}

}  // namespace

KTL_MD5::KTL_MD5() {
    init();
}

KTL_MD5::KTL_MD5(const unsigned char* data, unsigned length) : KTL_MD5() {
    update(data, length);
    finalize();
}

KTL_MD5::KTL_MD5(const char* text)
    : KTL_MD5(reinterpret_cast<const unsigned char*>(text), static_cast<unsigned>(std::strlen(text))) {}

KTL_MD5::KTL_MD5(FILE* file) : KTL_MD5() {
    update(file);
    finalize();
}

KTL_MD5::KTL_MD5(std::istream& stream) : KTL_MD5() {
    update(stream);
    finalize();
}

void KTL_MD5::update(const unsigned char* data, unsigned length) {
    if (!accepts_input()) {
        return;
    }
    for (const unsigned char* const end = data + length; data != end;) {
        const size_t waiting = m_byte_count % BLOCK_SIZE;
        const size_t taken = std::min(BLOCK_SIZE - waiting, static_cast<size_t>(end - data));
        if (taken == BLOCK_SIZE) {
            transform(data);
        } else {
            std::copy_n(data, taken, m_buffer.begin() + waiting);
            if (waiting + taken == BLOCK_SIZE) {
                transform(m_buffer.data());
            }
        }
        data += taken;
        m_byte_count += taken;
    }
}

void KTL_MD5::update(const char* data, unsigned length) {
    update(reinterpret_cast<const unsigned char*>(data), length);
}

void KTL_MD5::update(FILE* file) {
    if (accepts_input()) {
        char piece[READ_SIZE];
        while (const size_t length = std::fread(piece, 1, sizeof piece, file)) {
            update(piece, static_cast<unsigned>(length));
        }
    }
    std::fclose(file);
}

void KTL_MD5::update(std::istream& stream) {
    if (!accepts_input() || !stream.good()) {
        return;
    }
    char piece[READ_SIZE];
    // Asking only for what is there keeps the end of the data from setting failbit.
    while (stream.peek() != std::istream::traits_type::eof()) {
        stream.read(piece, std::clamp<std::streamsize>(stream.rdbuf()->in_avail(), 1, sizeof piece));
        update(piece, static_cast<unsigned>(stream.gcount()));
    }
    stream.clear(stream.rdstate() & ~std::ios::eofbit);
}

void KTL_MD5::finalize() {
    if (m_finalized) {
        ktl_debug("KTL_MD5::finalize:  Already finalized this digest!");
        return;
    }
    unsigned char bit_count[sizeof(uint64_t)];
    boost::endian::store_little_u64(bit_count, m_byte_count * 8);

    // At least one byte of padding, and as many as make the bit count end a block.
    static constexpr unsigned char PADDING[BLOCK_SIZE] = {0x80};
    update(PADDING, static_cast<unsigned>(BLOCK_SIZE - (m_byte_count + sizeof bit_count) % BLOCK_SIZE));
    update(bit_count, sizeof bit_count);

    for (size_t index = 0; index < m_state.size(); ++index) {
        boost::endian::store_little_u32(&m_digest[sizeof(uint32_t) * index], m_state[index]);
    }
    m_finalized = true;
}

bool KTL_MD5::raw_digest(unsigned char* out) const {
    if (!m_finalized) {
        ktl_debug("KTL_MD5::raw_digest:  Can't get digest if you haven't finalized the digest!");
        return false;
    }
    std::ranges::copy(m_digest, out);
    return true;
}

bool KTL_MD5::raw_digest(std::vector<unsigned char>* out) const {
    std::vector<unsigned char> digest(LENGTH_OF_RAW_DIGEST);
    if (!raw_digest(digest.data())) {
        return false;
    }
    *out = std::move(digest);
    return true;
}

bool KTL_MD5::hex_digest(std::string* out) const {
    static const bool use_older_form = cfg_is_on("use_pre_v12.0_md5_hex_digest");
    return use_older_form ? hex_digest_pre_121(out) : full_hex_digest(out);
}

bool KTL_MD5::hex_digest_pre_121(std::string* out) const {
    if (!full_hex_digest(out)) {
        return false;
    }
    ktl_convert_md5_hex_digest_to_pre_121_format(*out, *out);
    return true;
}

bool KTL_MD5::is_hex_digest_well_formed(const std::string& digest) {
    return digest.size() == LENGTH_OF_WELL_FORMED_DIGEST;
}

void KTL_MD5::init() {
    m_state = INITIAL_STATE;
    m_byte_count = 0;
    m_finalized = false;
}

void KTL_MD5::transform(const unsigned char* block) {
    KTL_CHECK(!this->m_finalized);
    const STATE mixed = run_steps(m_state, block, std::make_index_sequence<SINES.size()>());
    for (size_t index = 0; index < m_state.size(); ++index) {
        m_state[index] += mixed[index];
    }
}

bool KTL_MD5::accepts_input() const {
    if (m_finalized) {
        ktl_debug("KTL_MD5::update:  Can't update a finalized digest!");
    }
    return !m_finalized;
}

bool KTL_MD5::full_hex_digest(std::string* out) const {
    if (!m_finalized) {
        ktl_debug("KTL_MD5::hex_digest:  Can't get digest if you haven't finalized the digest!");
        return false;
    }
    *out = fmt::format("{:02x}", fmt::join(m_digest, ""));
    return true;
}

void ktl_convert_md5_hex_digest_to_pre_121_format(const std::string& digest, std::string& out) {
    if (!KTL_MD5::is_hex_digest_well_formed(digest)) {
        out = digest;
        return;
    }
    std::string older_form;  // `out` may be `digest` itself
    for (size_t index = 0; index < digest.size(); ++index) {
        const bool is_leading_zero = index % 2 == 0 && digest[index] == '0';
        if (!is_leading_zero) {
            older_form += digest[index];
        }
    }
    out = std::move(older_form);
}
