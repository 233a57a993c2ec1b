#include <gtest/gtest.h>

#include "testing/child_process.h"
#include "testing/internal_error.h"
#include "testing/random_bytes.h"
#include "trelk/nuk/clw/tests/clw_driver.h"

namespace {

using COMMAND = std::vector<std::string>;

constexpr int LEVEL = 1;

std::string filtered(const COMMAND& command, const std::string& input) {
    return brenvox_testing::output_of(command, {.input = input});
}

COMMAND python_filter(const std::string& function) {
    return {"python3", "-c", "import sys, zlib; sys.stdout.buffer.write(" + function + "(sys.stdin.buffer.read()))"};
}

std::string compressed(CLW_COMPRESSION_TYPE type, std::string_view data) {
    const auto stream = make_stream(type);
    EXPECT_EQ(stream->init_encoder(LEVEL), CLW_OK);
    return encode_all(*stream, data).m_bytes;
}

CODED decompressed(CLW_COMPRESSION_TYPE type, std::string_view data) {
    const auto stream = make_stream(type);
    EXPECT_EQ(stream->init_decoder(), CLW_OK);
    return decode_all(*stream, data);
}

struct CODEC {
    CLW_COMPRESSION_TYPE m_type;
    COMMAND m_outside_encoder;
    COMMAND m_outside_decoder;
};

void PrintTo(const CODEC& codec, std::ostream* out) {
    *out << clw_compression_type_debug_name(codec.m_type);
}

class EveryCodec : public testing::TestWithParam<CODEC> {
protected:
    const CLW_COMPRESSION_TYPE m_type = GetParam().m_type;
    const std::string m_text = sample_text(20'000);
};

INSTANTIATE_TEST_SUITE_P(
    Streams, EveryCodec,
    testing::Values(CODEC{CLW_ZLIB_COMPRESSION, python_filter("zlib.compress"),
                          python_filter("zlib.decompressobj().decompress")},
                    CODEC{CLW_LZMA_COMPRESSION, {"xz", "--format=lzma", "-c"}, {"xz", "--format=lzma", "-dc"}},
                    CODEC{CLW_LIBLZMA_COMPRESSION, {"xz", "-c"}, {"xz", "-dc"}}));

TEST_P(EveryCodec, RoundTripsThroughAnyWindowsAndAcrossResets) {
    const auto encoder = make_stream(m_type);
    const auto decoder = make_stream(m_type);
    ASSERT_EQ(encoder->get_compression_type(), m_type);
    ASSERT_EQ(encoder->init_encoder(LEVEL), CLW_OK);
    ASSERT_EQ(decoder->init_decoder(), CLW_OK);

    const auto round_trip = [&](const std::string& data, WINDOWS windows) {
        SCOPED_TRACE(testing::Message() << data.size() << " bytes, windows " << windows.m_in << "/" << windows.m_out);
        const CODED packed = encode_all(*encoder, data, windows);
        const CODED unpacked = decode_all(*decoder, packed.m_bytes, windows);
        EXPECT_EQ(packed.m_status, CLW_OK);
        EXPECT_FALSE(packed.m_runaway);
        EXPECT_NE(unpacked.m_status, CLW_FAILURE);
        EXPECT_TRUE(unpacked.m_bytes == data);
        EXPECT_EQ(encoder->reset_encoder(), CLW_OK);
        EXPECT_EQ(decoder->reset_decoder(), CLW_OK);
    };
    for (const std::string& data : {std::string(), std::string("x"), std::string(7000, '\0'), m_text}) {
        for (const uint32_t in : {1u, 7u, MEBIBYTE}) {
            for (const uint32_t out : {1u, 7u, MEBIBYTE}) {
                round_trip(data, {in, out});
            }
        }
    }
    round_trip(std::string(8 * MEBIBYTE, '\0'), {});
    round_trip(brenvox_testing::random_bytes(3 * MEBIBYTE, 2), {});
}

TEST_P(EveryCodec, FinishesThroughTheSmallestWindowsWithTheSameBytes) {
    const std::string text = m_text.substr(0, 3000);
    const std::string packed = compressed(m_type, text);
    for (uint32_t out = 1; out <= 8; ++out) {
        SCOPED_TRACE(testing::Message() << "output window " << out);
        const auto stream = make_stream(m_type);
        ASSERT_EQ(stream->init_encoder(LEVEL), CLW_OK);
        const CODED small = encode_all(*stream, text, {MEBIBYTE, out});
        ASSERT_FALSE(small.m_runaway);
        EXPECT_EQ(small.m_status, CLW_OK);
        EXPECT_TRUE(small.m_bytes == packed);
        EXPECT_TRUE(filtered(GetParam().m_outside_decoder, small.m_bytes) == text);
    }
}

TEST_P(EveryCodec, AgreesWithAnOutsideTool) {
    EXPECT_TRUE(filtered(GetParam().m_outside_decoder, compressed(m_type, m_text)) == m_text);
    EXPECT_TRUE(decompressed(m_type, filtered(GetParam().m_outside_encoder, m_text)).m_bytes == m_text);
}

TEST_P(EveryCodec, UnfinishedDataDoesNotReachTheNextStream) {
    const std::string packed = compressed(m_type, m_text);
    const auto stream = make_stream(m_type);
    ASSERT_EQ(stream->init_decoder(), CLW_OK);
    const CODED half = decode_all(*stream, std::string_view(packed).substr(0, packed.size() / 2));
    EXPECT_TRUE(half.m_bytes.size() < m_text.size() && m_text.starts_with(half.m_bytes));

    ASSERT_EQ(stream->reset_decoder(), CLW_OK);
    EXPECT_TRUE(decode_all(*stream, packed).m_bytes == m_text);

    ASSERT_EQ(stream->init_encoder(LEVEL), CLW_OK);
    drive(*stream, "abandoned", {}, [&](bool) { return stream->encode(false); });
    ASSERT_EQ(stream->reset_encoder(), CLW_OK);
    EXPECT_TRUE(encode_all(*stream, m_text).m_bytes == packed);
}

TEST_P(EveryCodec, DamagedDataEndsWithoutAHangOrAnOverrun) {
    const std::string text = m_text.substr(0, 2000);
    const std::string packed = compressed(m_type, text);
    int failures = 0;
    for (size_t position = 0; position < packed.size(); ++position) {
        std::string damaged = packed;
        damaged[position] ^= static_cast<char>(1 << position % 8);
        failures += decompressed(m_type, damaged).m_status == CLW_FAILURE ? 1 : 0;
        EXPECT_TRUE(text.starts_with(decompressed(m_type, packed.substr(0, position)).m_bytes));
    }
    EXPECT_GT(failures, 0);
}

TEST(Zlib, ItsOwnDataHasNoEndMark) {
    const auto stream = make_stream(CLW_ZLIB_COMPRESSION);
    EXPECT_EQ(stream->init_encoder(10), CLW_FAILURE);
    ASSERT_EQ(stream->init_encoder(LEVEL), CLW_OK);
    const std::string packed = encode_all(*stream, "data").m_bytes;
    EXPECT_EQ(encode_all(*stream, "").m_status, CLW_FAILURE);

    ASSERT_EQ(stream->init_decoder(), CLW_OK);
    EXPECT_EQ(decode_all(*stream, packed).m_status, CLW_OK);
    EXPECT_EQ(decode_all(*stream, "").m_status, CLW_NO_PROGRESS);
    EXPECT_EQ(decompressed(CLW_ZLIB_COMPRESSION, filtered(python_filter("zlib.compress"), "data")).m_status,
              CLW_STREAM_END);
}

TEST(Xz, TheThreadedEncoderFinishesDespiteATimeoutAndSurvivesAReset) {
    const std::string text = sample_text(MEBIBYTE);
    for (const uint32_t timeout : {0, 1}) {
        lzma_mt options = threaded_options(6, MEBIBYTE / 4);
        options.timeout = timeout;
        const auto stream = make_stream(CLW_LIBLZMA_COMPRESSION);
        ASSERT_EQ(CLW_COMPRESSION_STREAM_FACTORY::initialize_liblzma_encoder(*stream, options), CLW_OK);
        const std::string packed = encode_all(*stream, text).m_bytes;
        EXPECT_TRUE(filtered({"xz", "-dc"}, packed) == text);
        ASSERT_EQ(stream->reset_encoder(), CLW_OK);
        EXPECT_TRUE(encode_all(*stream, text).m_bytes == packed);
    }
}

TEST(Xz, AResetWithoutASetUpUsesPresetFive) {
    const std::string text = sample_text(100'000);
    const auto stream = make_stream(CLW_LIBLZMA_COMPRESSION);
    ASSERT_EQ(stream->reset_encoder(), CLW_OK);
    EXPECT_TRUE(encode_all(*stream, text).m_bytes == filtered({"xz", "-5", "-T1", "--check=crc32", "-c"}, text));
    EXPECT_EQ(stream->init_encoder(10), CLW_FAILURE);
}

TEST(Lzma, OutputWaitsForTheFinishAndComesOnceThroughGrowingWindows) {
    const std::string text = sample_text(5000);
    const auto stream = make_stream(CLW_LZMA_COMPRESSION);
    ASSERT_EQ(stream->init_encoder(LEVEL), CLW_OK);
    EXPECT_EQ(drive(*stream, text, {}, [&](bool) { return stream->encode(false); }).m_bytes, "");
    ASSERT_EQ(stream->encode(true), CLW_OK);

    std::vector<uint8_t> packed(4 * text.size());
    stream->set_next_out(packed.data());
    for (uint32_t window = 1; stream->get_avail_in() == 1; window *= 2) {
        stream->set_avail_out(window);
        ASSERT_EQ(stream->encode(true), CLW_OK);
    }
    EXPECT_TRUE(std::string(packed.data(), stream->get_next_out()) == compressed(CLW_LZMA_COMPRESSION, text));
    EXPECT_EQ(packed[1] | packed[2] << 8 | packed[3] << 16, 8192) << "the dictionary is cut to the input";
}

TEST(Lzma, RefusesAHugeDictionaryAndBytesAfterTheEnd) {
    std::string packed = compressed(CLW_LZMA_COMPRESSION, "data");
    EXPECT_EQ(decompressed(CLW_LZMA_COMPRESSION, packed + "x").m_status, CLW_FAILURE);

    const auto stream = make_stream(CLW_LZMA_COMPRESSION);
    ASSERT_EQ(stream->init_decoder(), CLW_OK);
    EXPECT_EQ(decode_all(*stream, packed).m_status, CLW_OK);
    EXPECT_EQ(decode_all(*stream, "x").m_status, CLW_FAILURE);

    EXPECT_EQ(decompressed(CLW_LZMA_COMPRESSION, packed.replace(1, 4, "\xFF\xFF\xFF\xFF")).m_status, CLW_FAILURE);
}

TEST(Factory, WrongCodesAreInternalErrors) {
    EXPECT_STREQ(clw_compression_type_debug_name(CLW_LZ4_COMPRESSION), "lz4");
    EXPECT_INTERNAL_ERROR(make_stream(CLW_LZ4_COMPRESSION), "Encounter invalid compression type: 3");
    EXPECT_INTERNAL_ERROR(clw_compression_type_debug_name(CLW_COMPRESSION_TYPE{1}), "Unrecognised compresion type 1");
    EXPECT_INTERNAL_ERROR(
        CLW_COMPRESSION_STREAM_FACTORY::initialize_liblzma_encoder(*make_stream(CLW_ZLIB_COMPRESSION), {}),
        "stream.get_compression_type() == CLW_LIBLZMA_COMPRESSION");
}

}  // namespace
