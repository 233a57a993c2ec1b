#include "trelk/nuk/fio/fio_bin_file.h"

#include "trelk/nuk/fio/tests/fio_test_support.h"

namespace fio_testing {
namespace {

TEST(FioBinFile, HasTheLayoutOfPythonsStruct) {
    const std::string bytes = output_of({"python3", "-c",
                                         "import struct, sys; sys.stdout.buffer.write(struct.pack("
                                         "'<chHiIlL', b'x', -2, 65534, 258, 4000000000, -5, 4294967295))"});
    const std::tuple<char, short, unsigned short, int, unsigned, long, unsigned long> values{
        'x', -2, 65534, 258, 4000000000, -5, 4294967295};

    std::ostringstream written;
    std::apply([&](auto... value) { (FIO_BIN_OFILE(written) << ... << value); }, values);
    EXPECT_EQ(written.str(), bytes);

    std::istringstream stream(bytes);
    std::remove_const_t<decltype(values)> read;
    std::apply([&](auto&... value) { (FIO_BIN_IFILE(stream) >> ... >> value); }, read);
    EXPECT_EQ(read, values);
    EXPECT_TRUE(stream.good());
}

TEST(FioBinFile, FailuresShowInTheStream) {
    std::istringstream truncated("\x01\x02");
    int value = -1;
    EXPECT_TRUE((FIO_BIN_IFILE(truncated) >> value).get_stream().fail());
    EXPECT_EQ(value, 0x0201);

    std::ostringstream too_large;
    std::ostringstream too_large_unsigned;
    EXPECT_TRUE((FIO_BIN_OFILE(too_large) << (1L << 31)).get_stream().fail());
    EXPECT_TRUE((FIO_BIN_OFILE(too_large_unsigned) << (1UL << 32)).get_stream().fail());
    EXPECT_EQ(too_large.str(), "");
}

}  // namespace
}  // namespace fio_testing
