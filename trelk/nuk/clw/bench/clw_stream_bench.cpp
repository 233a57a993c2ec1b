#define ZLIB_CONST
#include <zlib.h>

#include "testing/benchmark.h"
#include "testing/child_process.h"
#include "testing/files.h"
#include "trelk/nuk/clw/tests/clw_driver.h"

namespace {

using brenvox_testing::BENCHMARK_BODY;
using brenvox_testing::benchmark_check;
using brenvox_testing::RATIO_CASE;

constexpr int LEVEL = 5;
constexpr uint32_t TEXT_SIZE = 2 * MEBIBYTE;

// A library's own stream record, in the shape that drive() needs.
template <typename RECORD>
struct RAW_STREAM : RECORD {
    RAW_STREAM() : RECORD{} {}

    void set_next_in(const uint8_t* next) { this->next_in = next; }
    void set_avail_in(uint32_t count) { this->avail_in = count; }
    void set_next_out(uint8_t* next) { this->next_out = next; }
    void set_avail_out(uint32_t count) { this->avail_out = count; }
    uint8_t* get_next_out() const { return this->next_out; }
    size_t get_avail_in() const { return this->avail_in; }
    size_t get_avail_out() const { return this->avail_out; }
};

template <CLW_COMPRESSION_TYPE TYPE>
std::string encode(const std::string& input) {
    const auto stream = make_stream(TYPE);
    stream->init_encoder(LEVEL);
    return encode_all(*stream, input).m_bytes;
}

template <CLW_COMPRESSION_TYPE TYPE>
std::string decode(const std::string& input) {
    const auto stream = make_stream(TYPE);
    stream->init_decoder();
    return decode_all(*stream, input).m_bytes;
}

std::string raw_deflate(const std::string& input) {
    RAW_STREAM<z_stream> stream;
    deflateInit(&stream, LEVEL);
    CODED result =
        drive(stream, input, {}, [&](bool last) { return deflate(&stream, last ? Z_FULL_FLUSH : Z_NO_FLUSH); });
    deflateEnd(&stream);
    return std::move(result.m_bytes);
}

std::string raw_inflate(const std::string& input) {
    RAW_STREAM<z_stream> stream;
    inflateInit(&stream);
    CODED result = drive(stream, input, {}, [&](bool) { return inflate(&stream, Z_SYNC_FLUSH); });
    inflateEnd(&stream);
    return std::move(result.m_bytes);
}

lzma_ret start_xz_encoder(lzma_stream* stream) {
    return lzma_easy_encoder(stream, LEVEL, LZMA_CHECK_CRC32);
}

lzma_ret start_lzma_encoder(lzma_stream* stream) {
    lzma_options_lzma options{};
    lzma_lzma_preset(&options, LEVEL);
    options.dict_size = TEXT_SIZE;
    return lzma_alone_encoder(stream, &options);
}

lzma_ret start_decoder(lzma_stream* stream) {
    return lzma_auto_decoder(stream, UINT64_MAX, 0);
}

template <lzma_ret (*START)(lzma_stream*)>
std::string raw_liblzma(const std::string& input) {
    RAW_STREAM<lzma_stream> stream;
    START(&stream);
    CODED result =
        drive(stream, input, {}, [&](bool last) { return lzma_code(&stream, last ? LZMA_FINISH : LZMA_RUN); });
    lzma_end(&stream);
    return std::move(result.m_bytes);
}

using CODER = std::string (*)(const std::string&);

// Times `coder` on the sample text, which `prepare` has compressed first if there is one. The last result must give
// the text back: directly from a decoder, through the library's own decoder `undo` from an encoder.
BENCHMARK_BODY timed(CODER coder, CODER prepare = nullptr, CODER undo = nullptr) {
    return [=](benchmark::State& state) {
        const std::string text = sample_text(TEXT_SIZE);
        const std::string input = prepare != nullptr ? prepare(text) : text;
        std::string result;
        for (auto _ : state) {
            result = coder(input);
            benchmark::DoNotOptimize(result);
        }
        benchmark_check(state, (undo != nullptr ? undo(result) : result) == text, "the text coded and decoded");
    };
}

constexpr auto ZLIB = CLW_ZLIB_COMPRESSION;
constexpr auto LZMA = CLW_LZMA_COMPRESSION;
constexpr auto XZ = CLW_LIBLZMA_COMPRESSION;

constexpr CODER UNZIP = raw_inflate;
constexpr CODER UNXZ = raw_liblzma<start_decoder>;

const RATIO_CASE CASES[] = {
    {"zlib encode", 1.05, timed(encode<ZLIB>, nullptr, UNZIP), timed(raw_deflate, nullptr, UNZIP)},
    {"zlib decode", 1.05, timed(decode<ZLIB>, encode<ZLIB>), timed(raw_inflate, encode<ZLIB>)},
    {"xz encode", 1.05, timed(encode<XZ>, nullptr, UNXZ), timed(raw_liblzma<start_xz_encoder>, nullptr, UNXZ)},
    {"xz decode", 1.05, timed(decode<XZ>, encode<XZ>), timed(raw_liblzma<start_decoder>, encode<XZ>)},
    {"lzma encode", 1.15, timed(encode<LZMA>, nullptr, UNXZ), timed(raw_liblzma<start_lzma_encoder>, nullptr, UNXZ)},
    {"lzma decode", 1.15, timed(decode<LZMA>, encode<LZMA>), timed(raw_liblzma<start_decoder>, encode<LZMA>)},
};

constexpr size_t THREADED_SIZE = 64'000'000;

void four_threads(benchmark::State& state) {
    const std::string text = sample_text(THREADED_SIZE);
    const lzma_mt options = threaded_options(1, 4 * MEBIBYTE);
    std::string coded;
    for (auto _ : state) {
        const auto stream = make_stream(XZ);
        CLW_COMPRESSION_STREAM_FACTORY::initialize_liblzma_encoder(*stream, options);
        coded = encode_all(*stream, text).m_bytes;
    }
    benchmark_check(state, UNXZ(coded) == text, "the text coded and decoded");
}

void four_threads_of_the_xz_program(benchmark::State& state) {
    const std::string text = sample_text(THREADED_SIZE);
    brenvox_testing::write_file("text", text);
    std::string coded;
    for (auto _ : state) {
        coded = brenvox_testing::output_of({"xz", "-1", "-T4", "--block-size=4MiB", "--check=crc32", "-c", "text"});
    }
    benchmark_check(state, UNXZ(coded) == text, "the text coded and decoded");
}

const RATIO_CASE threaded("xz encode, four threads", 1.2, four_threads, four_threads_of_the_xz_program);

}  // namespace
