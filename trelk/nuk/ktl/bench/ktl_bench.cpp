#include <openssl/evp.h>
#include <zlib.h>

#include <boost/regex.hpp>
#include <fstream>
#include <memory>
#include <random>

#include "testing/benchmark.h"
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

// Times `work` after one call of `prepare`.
brenvox_testing::BENCHMARK_BODY timed(
    void (*work)(), void (*prepare)() = [] { data(); }) {
    return [=](State& state) {
        prepare();
        for (auto _ : state) {
            work();
        }
    };
}

template <bool ENCRYPT>
void write_stream() {
    KTL_ZOFSTREAM(path(), std::ios::out, !ENCRYPT, ENCRYPT ? KEY : nullptr) << data();
}

void read_stream() {
    KTL_ZIFSTREAM in(path(), std::ios::in, KEY);
    for (char piece[PIECE]; in.read(piece, PIECE);) {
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
    for (char piece[PIECE]; gzread(file, piece, PIECE) > 0;) {
    }
    gzclose(file);
}

CIPHER new_cipher(bool encrypt) {
    CIPHER cipher(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    EVP_CipherInit_ex(cipher.get(), EVP_aes_128_ecb(), nullptr, KEY, nullptr, encrypt);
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
    for (unsigned char in[PIECE]; file.read(reinterpret_cast<char*>(in), PIECE);) {
        int length = 0;
        EVP_CipherUpdate(cipher.get(), out, &length, in, PIECE);
    }
}

void md5_ours() {
    for (int pass = 0; pass < MD5_PASSES; ++pass) {
        KTL_MD5 digest(bytes(), DATA_SIZE);
        benchmark::DoNotOptimize(digest);
    }
}

void md5_evp() {
    for (int pass = 0; pass < MD5_PASSES; ++pass) {
        unsigned char digest[EVP_MAX_MD_SIZE];
        EVP_Digest(bytes(), DATA_SIZE, digest, nullptr, EVP_md5(), nullptr);
    }
}

void search_ours(State& state) {
    KTL_REGEXP expression(PATTERN, true);
    for (auto _ : state) {
        benchmark::DoNotOptimize(expression.search(SUBJECT));
    }
}

void search_boost(State& state) {
    const boost::regex expression(PATTERN);
    boost::smatch results;
    for (auto _ : state) {
        benchmark::DoNotOptimize(boost::regex_search(SUBJECT, results, expression));
    }
}

const RATIO_CASE CASES[] = {
    {"compressed write", 1.15, timed(write_stream<false>), timed(write_zlib)},
    {"compressed read", 1.15, timed(read_stream, write_stream<false>), timed(read_zlib, write_zlib)},
    {"encrypted write", 1.5, timed(write_stream<true>), timed(write_evp)},
    {"encrypted read", 1.5, timed(read_stream, write_stream<true>), timed(read_evp, write_evp)},
    {"MD5 of 256 MB", 1.5, timed(md5_ours), timed(md5_evp)},
    {"regular expression search", 1.3, search_ours, search_boost},
};

}  // namespace
