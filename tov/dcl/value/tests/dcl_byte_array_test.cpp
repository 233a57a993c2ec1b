#include "tov/dcl/value/dcl_byte_array.h"

#include <gmock/gmock.h>

#include <boost/archive/binary_iarchive.hpp>
#include <boost/archive/binary_oarchive.hpp>
#include <boost/archive/text_iarchive.hpp>
#include <boost/archive/text_oarchive.hpp>
#include <boost/archive/xml_iarchive.hpp>
#include <boost/archive/xml_oarchive.hpp>
#include <sstream>

#include "testing/child_process.h"
#include "testing/internal_error.h"

namespace {

using namespace std::string_literals;
using TEXTS = std::vector<std::string>;
namespace archive = boost::archive;

const DCL_BYTE_ARRAY NO_BYTES(std::vector<uint8_t>{});
const DCL_BYTE_ARRAY SAMPLES[] = {DCL_BYTE_ARRAY(), NO_BYTES, {0, '<', ' ', '\n', 255}};

TEST(ByteArray, TellsNoStorageFromNoBytes) {
    const uint8_t byte = 1;
    EXPECT_NE(DCL_BYTE_ARRAY(), NO_BYTES);
    EXPECT_EQ(DCL_BYTE_ARRAY(nullptr, 5), DCL_BYTE_ARRAY());
    EXPECT_EQ(DCL_BYTE_ARRAY(TEXTS{}), DCL_BYTE_ARRAY());
    EXPECT_EQ(DCL_BYTE_ARRAY(&byte, 0), NO_BYTES);
    EXPECT_TRUE(NO_BYTES.empty() && !NO_BYTES.data());
    EXPECT_EQ((std::ostringstream() << DCL_BYTE_ARRAY() << NO_BYTES).str(), "0 bytes []");
    EXPECT_INTERNAL_ERROR(DCL_BYTE_ARRAY()[0], "m_data");
    EXPECT_INTERNAL_ERROR(NO_BYTES[0], "index < m_vector.size()");
}

TEST(ByteArray, CopiesDeeplyAndMovesItsStorage) {
    DCL_BYTE_ARRAY array{1, 2};
    DCL_BYTE_ARRAY& alias = array;
    array = alias;
    array = std::move(alias);
    const DCL_BYTE_ARRAY copy = array;
    EXPECT_NE(copy.data(), array.data());
    EXPECT_EQ(DCL_BYTE_ARRAY(std::move(array))[1], 2);
    EXPECT_EQ(array, DCL_BYTE_ARRAY());  // NOLINT(bugprone-use-after-move): the moved-from state is checked
}

TEST(ByteArray, PacksTexts) {
    const DCL_BYTE_ARRAY packed(TEXTS{"ab", "", "c\0d"s});
    EXPECT_EQ(packed, (DCL_BYTE_ARRAY{'a', 'b', 0, 0, 'c', 0}));
    EXPECT_EQ(packed.get_strings(), (TEXTS{"ab", "", "c"}));
    EXPECT_EQ((DCL_BYTE_ARRAY{'a', 0, 'b'}).get_strings(), (TEXTS{"a", "b"}));
    EXPECT_EQ(DCL_BYTE_ARRAY().get_strings(), TEXTS{});
}

template <class WRITER>
std::string save_samples() {
    std::ostringstream stream;
    {
        WRITER writer(stream);
        for (const DCL_BYTE_ARRAY& sample : SAMPLES) {
            writer << BOOST_NVP(sample);
        }
    }
    return stream.str();
}

template <class READER>
std::vector<DCL_BYTE_ARRAY> load_samples(const std::string& text) {
    std::istringstream stream(text);
    READER reader(stream);
    std::vector<DCL_BYTE_ARRAY> samples(std::size(SAMPLES), {9});
    for (DCL_BYTE_ARRAY& sample : samples) {
        reader >> BOOST_NVP(sample);
    }
    return samples;
}

template <class WRITER, class READER>
void expect_round_trip(size_t bytes_to_cut) {
    const std::string text = save_samples<WRITER>();
    EXPECT_THAT(load_samples<READER>(text), testing::ElementsAreArray(SAMPLES));
    EXPECT_THROW(load_samples<READER>(text.substr(0, text.size() - bytes_to_cut)), archive::archive_exception);
}

TEST(ByteArray, SurvivesEveryArchiveAndRefusesACutOne) {
    expect_round_trip<archive::binary_oarchive, archive::binary_iarchive>(2);
    expect_round_trip<archive::text_oarchive, archive::text_iarchive>(6);
    expect_round_trip<archive::xml_oarchive, archive::xml_iarchive>(90);
    EXPECT_THAT(brenvox_testing::output_of({"xmllint", "--xpath", "sum(//sample/m_data/tx/m_vector/item)", "-"},
                                           {.input = save_samples<archive::xml_oarchive>()}),
                testing::StartsWith("357"));
}

}  // namespace
