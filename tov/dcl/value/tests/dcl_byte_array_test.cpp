#include "tov/dcl/value/dcl_byte_array.h"

#include <gmock/gmock.h>

#include <boost/archive/binary_iarchive.hpp>
#include <boost/archive/binary_oarchive.hpp>
#include <boost/archive/text_iarchive.hpp>
#include <boost/archive/text_oarchive.hpp>
#include <boost/archive/xml_iarchive.hpp>
#include <boost/archive/xml_oarchive.hpp>
#include <sstream>

#include "testing/address_space.h"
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

// The archive of {7, 7, 7} with its count of bytes changed to 10^12, which the data does not hold.
template <class WRITER>
std::string with_a_huge_count() {
    std::ostringstream stream;
    {
        WRITER writer(stream);
        const DCL_BYTE_ARRAY sample{7, 7, 7};
        writer << BOOST_NVP(sample);
    }
    std::string text = stream.str();
    constexpr uint64_t HUGE_COUNT = 1'000'000'000'000;
    if constexpr (std::is_same_v<WRITER, archive::binary_oarchive>) {
        const size_t count = text.rfind("\3\0\0\0\0\0\0\0"s);
        std::memcpy(text.data() + count, &HUGE_COUNT, sizeof HUGE_COUNT);
    } else {
        const std::string three = std::is_same_v<WRITER, archive::xml_oarchive> ? "<count>3<" : " 3 ";
        const size_t count = text.rfind(three);
        text.replace(count + three.size() - 2, 1, std::to_string(HUGE_COUNT));
    }
    return text;
}

template <class WRITER, class READER>
std::string failure_of_a_huge_count() {
    const std::string text = with_a_huge_count<WRITER>();
    const brenvox_testing::CHILD_RESULT child = brenvox_testing::run_forked([&] {
        brenvox_testing::limit_address_space(uint64_t{1} << 30);
        try {
            load_samples<READER>(text);
        } catch (const archive::archive_exception& exception) {
            std::fputs("archive exception", stdout);
        }
    });
    return child.exit_code == 0 ? child.out : "ended with " + std::to_string(child.exit_code) + ": " + child.err;
}

TEST(ByteArray, ACountBeyondTheDataIsTheArchivesOwnFailure) {
    EXPECT_EQ((failure_of_a_huge_count<archive::text_oarchive, archive::text_iarchive>()), "archive exception");
    EXPECT_EQ((failure_of_a_huge_count<archive::binary_oarchive, archive::binary_iarchive>()), "archive exception");
    EXPECT_EQ((failure_of_a_huge_count<archive::xml_oarchive, archive::xml_iarchive>()), "archive exception");
}

// An XML archive whose last pointer breaks off inside its object id: the reader must neither free what it never
// allocated nor keep half a storage.
TEST(ByteArray, APointerBrokenOffInXmlIsTheArchivesOwnFailure) {
    // A null array, an array with no bytes, then a reference to that storage whose attributes break off.
    const std::string text = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes" ?>
<!DOCTYPE boost_serialization>
<boost_serialization signature="serialization::archive" version="18">
<array class_id="0" tracking_level="1" version="0">
<m_data class_id="1" tracking_level="0" version="0"><tx class_id="-1"></tx></m_data>
</array>
<array>
<m_data><tx class_id="2" tracking_level="1" version="0" object_id="_0">
<m_vector><count>0</count><item_version>0</item_version></m_vector>
</tx></m_data>
</array>
<array>
<m_data><tx class_id_reference="2" object_iN10 serial</count>
<item>0</item>)";
    const brenvox_testing::CHILD_RESULT child = brenvox_testing::run_forked([&] {
        try {
            load_samples<archive::xml_iarchive>(text);
        } catch (const archive::archive_exception& exception) {
            std::fputs("archive exception", stdout);
        }
    });
    EXPECT_EQ(child.exit_code == 0 ? child.out : "ended with " + std::to_string(child.exit_code) + ": " + child.err,
              "archive exception");
}

TEST(ByteArray, RefusesAStorageReadTwice) {
    // The second array refers back to the storage of the first; two arrays must never own one storage.
    const std::string text = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes" ?>
<!DOCTYPE boost_serialization>
<boost_serialization signature="serialization::archive" version="18">
<sample class_id="0" tracking_level="0" version="0">
<m_data class_id="1" tracking_level="0" version="0"><tx class_id="2" tracking_level="1" version="0" object_id="_0">
<m_vector><count>1</count><item_version>0</item_version><item>7</item></m_vector>
</tx></m_data>
</sample>
<sample><m_data><tx class_id_reference="2" object_id_reference="_0"></tx></m_data></sample>
<sample><m_data><tx class_id="-1"></tx></m_data></sample>
</boost_serialization>
)";
    const brenvox_testing::CHILD_RESULT child = brenvox_testing::run_forked([&] {
        try {
            load_samples<archive::xml_iarchive>(text);
        } catch (const archive::archive_exception& exception) {
            std::fputs(exception.code == archive::archive_exception::pointer_conflict ? "conflict" : exception.what(),
                       stdout);
        }
    });
    EXPECT_EQ(child.exit_code == 0 ? child.out : "ended with " + std::to_string(child.exit_code) + ": " + child.err,
              "conflict");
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
