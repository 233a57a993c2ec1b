#include "trelk/nuk/ktl/ktl_zstream.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <algorithm>
#include <csignal>
#include <filesystem>
#include <iomanip>
#include <iterator>
#include <random>

#include "testing/child_process.h"
#include "testing/files.h"
#include "testing/full_disk.h"
#include "testing/internal_error.h"
#include "trelk/nuk/ktl/ktl_zfile.h"

namespace {

using namespace brenvox_testing;
using namespace std::string_literals;

constexpr unsigned char KEY[] = "0123456789abcdef0123456789abcdef";
constexpr char KEY_HEX[] = "3031323334353637383961626364656630313233343536373839616263646566";
constexpr size_t HEADER_SIZE = 8;

struct FORM {
    const char* name;
    std::string header;
    bool compress;
    int key_length;  // 0: not encrypted
    bool gzip = false;
    int level = -1;
};

const FORM FORMS[] = {
    {"Compressed", "\xAC\x0F\x01\0\0\0\0\0"s, true, 0},
    {"Stored", "\xAC\x0F\x01\0\0\0\0\0"s, true, 0, false, 0},
    {"Both", "\xAC\xEF\x01\0\0\0\0\0"s, true, 24, false, 12},
    {"GzipWithKey", "\xAC\xEF\x01\0\0\0\0\0"s, true, 16, true, 0},
    {"Encrypted", "\xAE\x0F\x01\0\0\0\0\0"s, false, 32},
    {"Gzip", "\x1F\x8B\x08\0\0\0\0\0\0\x0B"s, true, 0, true},
};

std::string noise(size_t size) {
    std::string data(size, '\0');
    std::ranges::generate(data, std::minstd_rand());
    return data;
}

std::string read_all(std::istream& in) {
    return {std::istreambuf_iterator<char>(in), {}};
}

std::string python(const std::string& expression, const std::string& input) {
    return output_of(
        {"python3", "-c",
         "import gzip, sys, zlib; data = sys.stdin.buffer.read(); sys.stdout.buffer.write(" + expression + ")"},
        {.input = input});
}

class KtlZstreamForm : public testing::TestWithParam<FORM> {
protected:
    // Flushes twice after every `piece` bytes.
    void write(const std::string& data, size_t piece = std::string::npos) {
        const FORM& form = GetParam();
        m_out.open("file", std::ios::out, form.compress, form.key_length != 0 ? KEY : nullptr, form.key_length,
                   form.level, form.gzip);
        std::string_view rest = data;
        for (; rest.size() > piece; rest.remove_prefix(piece)) {
            m_out << rest.substr(0, piece) << std::flush << std::flush;
        }
        m_out << rest;
        m_out.close();
        ASSERT_TRUE(m_out.good());
        ASSERT_EQ(m_out.last_error(), KTL_ZSTREAM_NO_ERROR);
    }

    // Nothing when the stream reports a failure.
    std::optional<std::string> read() {
        m_in.open("file", std::ios::in, KEY, GetParam().key_length);
        const std::string data = m_in ? read_all(m_in) : "";
        m_in.close();
        return m_in ? std::optional(data) : std::nullopt;
    }

    static std::string decode_with_other_tools(const std::string& file) {
        const FORM& form = GetParam();
        if (form.gzip && form.key_length == 0) {
            return output_of({"gzip", "-dc"}, {.input = file});
        }
        std::string body = file.substr(HEADER_SIZE);
        if (form.key_length != 0) {
            body = output_of({"openssl", "enc", "-d", "-aes-" + std::to_string(8 * form.key_length) + "-ecb", "-K",
                              std::string(KEY_HEX, 2 * form.key_length)},
                             {.input = body});
        }
        return form.compress ? python("zlib.decompress(data)", body) : body;
    }

    KTL_ZOFSTREAM m_out;
    KTL_ZIFSTREAM m_in;
};

INSTANTIATE_TEST_SUITE_P(, KtlZstreamForm, testing::ValuesIn(FORMS), [](const auto& test) { return test.param.name; });

TEST_P(KtlZstreamForm, ReadsBackAtEveryBufferBoundary) {
    for (const size_t size : {0, 15, 16, 31, 32752, 32757, 32767, 32768, 32769, 524287, 524288, 524289}) {
        const std::string data = noise(size);
        write(data);
        EXPECT_TRUE(read() == data) << size;
    }
}

TEST_P(KtlZstreamForm, OtherToolsDecodeItWithAndWithoutFlushes) {
    for (const auto& [size, piece] : {std::pair<size_t, size_t>{0, 1}, {100, 5}, {1'300'000, 600'001}}) {
        const std::string data = noise(size);
        write(data, piece);
        const std::string file = read_file("file");
        EXPECT_TRUE(file.starts_with(GetParam().header));
        EXPECT_TRUE(decode_with_other_tools(file) == data) << size;
        EXPECT_TRUE(read() == data) << size;
    }
}

TEST_P(KtlZstreamForm, NoCutPassesAsWholeAndNoFlipEndsTheProcess) {
    write("The quick brown fox jumps over the lazy dog, twice over the lazy dog.");
    const std::string whole = read_file("file");
    for (size_t length = HEADER_SIZE; length < whole.size(); ++length) {
        write_file("file", whole.substr(0, length));
        EXPECT_FALSE(read()) << length;
    }
    for (size_t position = 0; position < whole.size(); ++position) {
        std::string damaged = whole;
        damaged[position] ^= 0x55;
        write_file("file", damaged);
        read();
    }
}

TEST(KtlZstream, AFlushPutsEverythingSoFarIntoTheFile) {
    const std::string data = noise(100'000);
    KTL_ZOFSTREAM out("file");
    out << data << std::flush;

    KTL_ZIFSTREAM in("file");
    std::string received(2 * data.size(), '\0');
    received.resize(in.read(received.data(), std::ssize(received)).gcount());
    EXPECT_TRUE(received == data);
    EXPECT_TRUE(in.bad());
    EXPECT_EQ(in.last_error(), KTL_ZSTREAM_BUFFER_ERROR);
}

TEST(KtlZstream, ReadsPastALongRunOfEmptyBlocks) {
    write_file("file", FORMS[0].header +
                           python(R"(b'\x78\x9c' + b'\0\0\0\xff\xff' * 20000 + zlib.compress(data)[2:])", "text"));
    KTL_ZIFSTREAM in("file");
    EXPECT_EQ(read_all(in), "text");
    EXPECT_FALSE(in.bad());
}

TEST(KtlZstream, SkipsOptionalGzipFieldsAndReportsTheTrailer) {
    const std::string fields = "\x1F\x8B\x08\x1E\0\0\0\0\0\x03\x80\0"s + std::string(128, 'x') + "name\0comment\0cc"s;
    write_file("file", fields + python("gzip.compress(data)[10:]", "123456789"));
    KTL_ZIFSTREAM in("file");
    EXPECT_EQ(read_all(in), "123456789");
    in.close();
    EXPECT_TRUE(in.is_gzip());
    EXPECT_EQ(in.get_gzip_crc(), 0xCBF43926);
    EXPECT_EQ(in.get_gzip_data_size(), 9U);
}

TEST(KtlZstream, AGzipTrailerThatIsCutOrWrongIsReportedAfterTheData) {
    const std::string data = noise(100'000);
    const std::string whole = output_of({"gzip", "-c"}, {.input = data});
    struct DAMAGE {
        const char* name;
        std::string file;
        KTL_ZSTREAM_ERROR_ENUM error;
    };
    std::vector<DAMAGE> damages = {{"whole", whole, KTL_ZSTREAM_NO_ERROR}};
    for (size_t cut = 1; cut <= 8; ++cut) {
        damages.push_back({"cut", whole.substr(0, whole.size() - cut), KTL_ZSTREAM_BUFFER_ERROR});
    }
    for (const size_t from_end : {8, 5, 4, 1}) {
        std::string changed = whole;
        changed[whole.size() - from_end] ^= 0x01;
        damages.push_back({from_end > 4 ? "crc" : "length", changed, KTL_ZSTREAM_DATA_ERROR});
    }
    for (const auto& [name, file, error] : damages) {
        write_file("file", file);
        KTL_ZIFSTREAM in("file");
        EXPECT_TRUE(read_all(in) == data) << name << ": the data before the trailer is delivered";
        EXPECT_EQ(in.last_error(), error) << name << " " << whole.size() - file.size();
        EXPECT_EQ(in.bad(), error != KTL_ZSTREAM_NO_ERROR) << name;
        in.close();
        EXPECT_EQ(in.last_error() == KTL_ZSTREAM_NO_ERROR && !in.fail(), error == KTL_ZSTREAM_NO_ERROR) << name;
    }

    // The zlib form ends with a checksum of its own, which inflate compares.
    KTL_ZOFSTREAM("file", std::ios::out, true) << data;
    const std::string zlib_form = read_file("file");
    for (size_t cut = 1; cut <= 4; ++cut) {
        write_file("file", zlib_form.substr(0, zlib_form.size() - cut));
        KTL_ZIFSTREAM in("file");
        read_all(in);
        EXPECT_EQ(in.last_error(), KTL_ZSTREAM_BUFFER_ERROR) << cut;
        EXPECT_TRUE(in.bad()) << cut;
    }
}

TEST(KtlZstream, PlainFilesPassUnchanged) {
    for (const std::string& data : {""s, "\xAC\x0F\x01"s, "\xAC\x0F\x01\0\0\0\0x"s, "\x1F\x8B"s, "a\r\n"s}) {
        write_file("file", data);
        KTL_ZIFSTREAM in("file");
        EXPECT_EQ(read_all(in), data);
        EXPECT_FALSE(ktl_is_file_compressed("file"));
    }
    KTL_ZOFSTREAM out("file", std::ios::app, false);
    out << std::setw(3) << KTL_ZOFSTREAM::endl;
    EXPECT_EQ(read_file("file"), "a\r\n");
    out.close();
    EXPECT_EQ(read_file("file"), "a\r\n  \n");
}

// A file handed over as a pipe, as `<(command)` hands one, can be read only once: every byte that telling its form took
// must reach the reader, and no second open may wait for a writer that has gone.
TEST(KtlZstream, FilesThroughAPipeReadWholeFromTheirFirstByte) {
    const struct {
        const char* name;
        std::string data;
        std::string file;
    } cases[] = {
        {"short plain", noise(100), ""},
        {"plain like a header", "\xAC\x0F\x01\0\0\0\0x and more"s, ""},
        {"long plain", noise(70000), ""},
        {"gzip", noise(70000), python("gzip.compress(data)", noise(70000))},
    };
    for (const auto& [name, data, file] : cases) {
        const std::string bytes = file.empty() ? data : file;
        ASSERT_EQ(mkfifo("pipe", 0600), 0);
        CHILD_PROCESS writer({"sh", "-c", "cat > pipe"}, {.input = bytes});
        KTL_ZIFSTREAM in("pipe");
        EXPECT_TRUE(in.is_open()) << name;
        const std::string read = read_all(in);
        EXPECT_EQ(read.size(), data.size()) << name;
        EXPECT_TRUE(read == data) << name;
        EXPECT_EQ(in.last_error(), KTL_ZSTREAM_NO_ERROR) << name;
        in.close();
        EXPECT_EQ(writer.wait().exit_code, 0) << name;

        // The copy of a file reports success only for the whole.
        CHILD_PROCESS again({"sh", "-c", "cat > pipe"}, {.input = bytes});
        EXPECT_TRUE(ktl_decrypt_and_decompress_file("pipe", "copy", static_cast<const char*>(nullptr), true)) << name;
        EXPECT_TRUE(read_file("copy") == data) << name;
        EXPECT_EQ(again.wait().exit_code, 0) << name;
        std::filesystem::remove("pipe");
    }
}

// A plain file still seeks as a file does, from wherever the test of its form left it.
TEST(KtlZstream, APlainFileSeeksAfterItsFormWasTold) {
    write_file("file", "\xAC\x0F\x01 plain");
    KTL_ZIFSTREAM in("file");
    EXPECT_EQ(in.tellg(), 0);
    EXPECT_EQ(in.get(), 0xAC);
    EXPECT_EQ(in.tellg(), 1);
    in.seekg(4);
    EXPECT_EQ(read_all(in), "plain");
    in.clear();
    in.seekg(-5, std::ios::end);
    EXPECT_EQ(read_all(in), "plain");
    in.clear();
    in.seekg(0);
    EXPECT_EQ(read_all(in), "\xAC\x0F\x01 plain");
}

TEST(KtlZstream, AMissingOrWrongKeyFailsTheStream) {
    KTL_ZOFSTREAM("file", std::ios::out, false, KEY) << "secret";
    KTL_ZIFSTREAM in("file");
    EXPECT_FALSE(in || in.is_open());
    EXPECT_EQ(in.last_error(), KTL_ZSTREAM_MISSING_KEY_ERROR);

    in.open("file", std::ios::in, KEY + 1);
    EXPECT_EQ(read_all(in), "");
    EXPECT_TRUE(in.bad());
    EXPECT_EQ(in.last_error(), KTL_ZSTREAM_CRYPT_ERROR);
    EXPECT_TRUE(in.is_encrypted("ignored while open"));
}

TEST(KtlZstream, Misuse) {
    KTL_ZOFSTREAM out("no/such/directory");
    EXPECT_TRUE(out.fail());
    EXPECT_INTERNAL_ERROR(out.open("file", std::ios::in), "Input mode is illegal for output stream");
    EXPECT_INTERNAL_ERROR(out.open("file", std::ios::out, true, KEY, 17), "Bad key length, choose 16, 24, or 32");
    out.open("file");
    EXPECT_INTERNAL_ERROR(out.open("other"), "Close the previously opened stream before reopening as other!");
    out.close(true);
    EXPECT_TRUE(out.good());
    out.close();
    EXPECT_TRUE(out.fail());
}

TEST(KtlZfile, APassphraseStandsForItsDigest) {
    const std::string data = noise(70'000);
    write_file("plain", data);
    ASSERT_TRUE(ktl_encrypt_and_compress_file("plain", "packed", "abc", false, true));
    EXPECT_TRUE(ktl_is_file_encrypted("packed") && ktl_is_file_compressed("packed"));
    EXPECT_TRUE(output_of({"openssl", "enc", "-d", "-aes-128-ecb", "-K", "900150983cd24fb0d6963f7d28e17f72"},
                          {.input = read_file("packed").substr(HEADER_SIZE)}) == data);
    EXPECT_FALSE(ktl_decrypt_and_decompress_file("packed", "copy", "abd", true));
    EXPECT_TRUE(ktl_decrypt_and_decompress_file("packed", "copy", "abc", false));

    EXPECT_FALSE(ktl_decrypt_and_decompress_file("packed", "copy", nullptr, true));
    EXPECT_FALSE(ktl_decrypt_and_decompress_file("missing", "copy", "abc", true));
    EXPECT_FALSE(ktl_encrypt_and_compress_file("copy", "./copy", "abc", true, true));
    EXPECT_TRUE(read_file("copy") == data);
}

TEST(KtlZfile, ChecksTheGzipTrailer) {
    const std::string whole = output_of({"gzip"}, {.input = "some text"});
    write_file("file", whole);
    EXPECT_TRUE(ktl_decrypt_and_decompress_file("file", "copy", nullptr, true));
    for (const size_t from_end : {8, 4}) {
        std::string damaged = whole;
        ++damaged[whole.size() - from_end];
        write_file("file", damaged);
        EXPECT_FALSE(ktl_decrypt_and_decompress_file("file", "copy", nullptr, true));
    }
}

TEST(KtlZfile, AFullDiskIsAFailureEvenAtTheLastFlush) {
    write_file("plain", noise(500));
    const CHILD_RESULT result = run_forked([] {
        const FULL_DISK disk(100);
        std::_Exit(ktl_encrypt_and_compress_file("plain", "out", "abc", true, true) ||
                   ktl_decrypt_and_decompress_file("plain", "out", nullptr, true));
    });
    EXPECT_EQ(result.exit_code, 0);
}

}  // namespace
