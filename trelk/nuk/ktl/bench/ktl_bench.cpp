#include <openssl/evp.h>
#include <zlib.h>

#include <boost/regex.hpp>
#include <fstream>
#include <memory>
#include <random>
#include <vector>

#include "testing/benchmark.h"
#include "testing/child_process.h"
#include "testing/files.h"
#include "testing/scratch_directory.h"
#include "trelk/nuk/ktl/ktl_md5.h"
#include "trelk/nuk/ktl/ktl_regexp.h"
#include "trelk/nuk/ktl/ktl_zstream.h"

namespace {

using benchmark::State;
using brenvox_testing::RATIO_CASE;
using CIPHER = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

constexpr size_t DATA_SIZE = 16 << 20;
constexpr int PIECE = KTL_ZSTREAM_DEFAULT_BUFSZ;
constexpr int MD5_PASSES = 16;
constexpr unsigned char KEY[] = "0123456789abcdef";
constexpr char PATTERN[] = R"((\w+) = (\d+);)";
const std::string SUBJECT = "Info: the run checked every record and finished with total_item_count = 48213; see report";

const std::string& data() {
    static const std::string text = [] {
        std::string lines;
        for (std::minstd_rand random; lines.size() < DATA_SIZE;) {
            lines += "net n" + std::to_string(random() % 10'000) + " drives a cell\n";
        }
        return lines.substr(0, DATA_SIZE);
    }();
    return text;
}

const unsigned char* bytes() {
    return reinterpret_cast<const unsigned char*>(data().data());
}

const char* path() {
    static const brenvox_testing::SCRATCH_DIRECTORY directory;
    static const std::string name = directory / "file";
    return name.c_str();
}

// Times `work` after one call of `prepare`; then `check` must find the right result.
brenvox_testing::BENCHMARK_BODY timed(void (*work)(), void (*prepare)(), bool (*check)()) {
    return [=](State& state) {
        prepare();
        for (auto _ : state) {
            work();
        }
        brenvox_testing::benchmark_check(state, check(), "what was written or read");
    };
}

void nothing_to_prepare() {
    data();
}

// What the last read got, whole.
std::string& last_read() {
    static std::string text;
    return text;
}

bool read_whole() {
    return last_read() == data();
}

template <bool ENCRYPT>
void write_stream() {
    KTL_ZOFSTREAM(path(), std::ios::out, !ENCRYPT, ENCRYPT ? KEY : nullptr) << data();
}

void read_stream() {
    KTL_ZIFSTREAM in(path(), std::ios::in, KEY);
    last_read().clear();
    for (char piece[PIECE]; in.read(piece, PIECE) || in.gcount() > 0;) {
        last_read().append(piece, in.gcount());
    }
}

void write_zlib() {
    gzFile file = gzopen(path(), "w");
    gzbuffer(file, PIECE);
    gzwrite(file, bytes(), DATA_SIZE);
    gzclose(file);
}

void read_zlib() {
    gzFile file = gzopen(path(), "r");
    gzbuffer(file, PIECE);
    last_read().clear();
    char piece[PIECE];
    for (int length = 0; (length = gzread(file, piece, PIECE)) > 0;) {
        last_read().append(piece, length);
    }
    gzclose(file);
}

CIPHER new_cipher(bool encrypt) {
    CIPHER cipher(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    EVP_CipherInit_ex(cipher.get(), EVP_aes_128_ecb(), nullptr, KEY, nullptr, encrypt);
    EVP_CIPHER_CTX_set_padding(cipher.get(), 0);  // the text is whole blocks
    return cipher;
}

void write_evp() {
    const CIPHER cipher = new_cipher(true);
    std::ofstream file(path());
    unsigned char out[PIECE + EVP_MAX_BLOCK_LENGTH];
    for (size_t offset = 0; offset < DATA_SIZE; offset += PIECE) {
        int length = 0;
        EVP_CipherUpdate(cipher.get(), out, &length, bytes() + offset, PIECE);
        file.write(reinterpret_cast<char*>(out), length);
    }
}

void read_evp() {
    const CIPHER cipher = new_cipher(false);
    std::ifstream file(path());
    unsigned char out[PIECE + EVP_MAX_BLOCK_LENGTH];
    last_read().clear();
    for (unsigned char in[PIECE]; file.read(reinterpret_cast<char*>(in), PIECE);) {
        int length = 0;
        EVP_CipherUpdate(cipher.get(), out, &length, in, PIECE);
        last_read().append(reinterpret_cast<char*>(out), length);
    }
}

// Each writer's file must read back whole through its counterpart: ours has a header of its own.
bool gzip_reads_back() {
    read_zlib();
    return read_whole();
}

bool stream_reads_back() {
    read_stream();
    return read_whole();
}

bool evp_reads_back() {
    read_evp();
    return read_whole();
}

std::vector<unsigned char>& last_digest() {
    static std::vector<unsigned char> digest;
    return digest;
}

void md5_ours() {
    for (int pass = 0; pass < MD5_PASSES; ++pass) {
        KTL_MD5 digest(bytes(), DATA_SIZE);
        digest.raw_digest(&last_digest());
    }
}

void md5_evp() {
    for (int pass = 0; pass < MD5_PASSES; ++pass) {
        unsigned char digest[EVP_MAX_MD_SIZE];
        unsigned int length = 0;
        EVP_Digest(bytes(), DATA_SIZE, digest, &length, EVP_md5(), nullptr);
        last_digest().assign(digest, digest + length);
    }
}

// Both must give the digest of the independent program.
bool right_digest() {
    static const std::string expected = [] {
        brenvox_testing::write_file(path(), data());
        return brenvox_testing::output_of({"md5sum", path()}).substr(0, 32);
    }();
    std::string hex;
    for (const unsigned char byte : last_digest()) {
        hex += "0123456789abcdef"[byte >> 4];
        hex += "0123456789abcdef"[byte & 15];
    }
    return hex == expected;
}

// Both must find the assignment in the subject: from the word before " = " to the semicolon after it.
const KTL_REGEXP::RANGE EXPECTED_MATCH = {SUBJECT.rfind(' ', SUBJECT.find(" = ") - 1) + 1,
                                          SUBJECT.find(';', SUBJECT.find(" = ")) + 1};

void search_ours(State& state) {
    KTL_REGEXP expression(PATTERN, true);
    for (auto _ : state) {
        benchmark::DoNotOptimize(expression.search(SUBJECT));
    }
    brenvox_testing::benchmark_check(state, expression.search(SUBJECT) == EXPECTED_MATCH, "the match found");
}

void search_boost(State& state) {
    const boost::regex expression(PATTERN);
    boost::smatch results;
    for (auto _ : state) {
        benchmark::DoNotOptimize(boost::regex_search(SUBJECT, results, expression));
    }
    const bool found = boost::regex_search(SUBJECT, results, expression);
    brenvox_testing::benchmark_check(
        state,
        found && static_cast<size_t>(results.position(size_t{0})) == EXPECTED_MATCH.begin &&
            static_cast<size_t>(results[0].length()) == EXPECTED_MATCH.end - EXPECTED_MATCH.begin,
        "the match found");
}

const auto NONE = nothing_to_prepare;

const RATIO_CASE CASES[] = {
    {"compressed write", 1.15, timed(write_stream<false>, NONE, stream_reads_back),
     timed(write_zlib, NONE, gzip_reads_back)},
    {"compressed read", 1.15, timed(read_stream, write_stream<false>, read_whole),
     timed(read_zlib, write_zlib, read_whole)},
    {"encrypted write", 1.5, timed(write_stream<true>, NONE, stream_reads_back),
     timed(write_evp, NONE, evp_reads_back)},
    {"encrypted read", 1.5, timed(read_stream, write_stream<true>, read_whole), timed(read_evp, write_evp, read_whole)},
    {"MD5 of 256 MB", 1.5, timed(md5_ours, NONE, right_digest), timed(md5_evp, NONE, right_digest)},
    {"regular expression search", 1.3, search_ours, search_boost},
};

}  // namespace
