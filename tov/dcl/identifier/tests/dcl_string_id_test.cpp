#include "tov/dcl/identifier/dcl_string_id.h"

#include <gmock/gmock.h>

#include <map>
#include <random>
#include <set>

#include "testing/child_process.h"
#include "trelk/nuk/msg/message/msg_post.h"

namespace {

using testing::AllOf;
using testing::EndsWith;
using testing::HasSubstr;
using testing::StartsWith;
using TEXTS = std::vector<std::string>;
using TYPE = DCL_OBJECT_TYPE;

static_assert(sizeof(TYPE) == 1 && TYPE::PORT == 8 && TYPE::RELATIVE_OBJECT == 25 && TYPE::PROP_NAME == 33);

TEST(StringId, ParsesAnyText) {
    const std::tuple<const char*, TYPE, TEXTS, uint64_t> cases[] = {
        {"port::top::clk", TYPE::PORT, {"top", "clk"}, 6},
        {R"(net::a\::b::c)", TYPE::NET, {"a::b", "c"}, 5},
        {"port::", TYPE::PORT, {""}, 6},
        {"Port::a", TYPE::UNKNOWN, {"a"}, 6},
        {"::a", TYPE::UNKNOWN, {"a"}, 2},
        {"port", TYPE::UNKNOWN, {}, std::string::npos},
        {"", TYPE::UNKNOWN, {}, std::string::npos},
    };
    for (const auto& [text, type, segments, expected_position] : cases) {
        EXPECT_EQ(DCL_STRING_ID(text), DCL_STRING_ID(type, segments));
        uint64_t position = 0;
        EXPECT_EQ(DCL_STRING_ID::parse_object_type(text, &position), type);
        EXPECT_EQ(position, expected_position) << text;
    }
}

TEST(StringId, PrintsItsSegmentsInOrder) {
    EXPECT_EQ(DCL_STRING_ID().get_full_name(), "unknown::");
    EXPECT_EQ(DCL_STRING_ID(TYPE::VALUE{99}, "a").get_full_name(), "::a");
    EXPECT_EQ(DCL_STRING_ID(TYPE::NET, "a::b", "c", "d").get_full_name(), R"(net::a\::b::c::d)");
    EXPECT_EQ(DCL_STRING_ID(TYPE::NET, "a", TEXTS{"b", "c"}).get_object_name(), "a::b::c");
    EXPECT_EQ(DCL_STRING_ID(TYPE::NET, "a", "b", TEXTS{"c"}).get_object_name(), "a::b::c");
}

// Names that earlier versions wrote read back as they did.
TEST(StringId, ReadsTheNamesOfEarlierVersions) {
    const std::pair<const char*, TEXTS> cases[] = {
        {R"(net::a\::b::c)", {"a::b", "c"}}, {"net::a:::b", {"a", ":b"}}, {R"(net::a\:b)", {"a\\:b"}},
        {R"(net::a\::\::b)", {"a::::b"}},    {"net::a\\b", {"a\\b"}},     {"net::a:", {"a:"}},
    };
    for (const auto& [text, segments] : cases) {
        EXPECT_EQ(DCL_STRING_ID(text), DCL_STRING_ID(TYPE::NET, segments)) << text;
    }
    // Earlier versions wrote these for two identifiers each ({"a\\\\", "b"} and {"a\\::b"}; {"a\\\\\\", "b"}
    // and {"a\\\\::b"}); a run of backslashes before "::" now reads in pairs.
    EXPECT_EQ(DCL_STRING_ID(R"(net::a\\::b)"), DCL_STRING_ID(TYPE::NET, "a\\", "b"));
    EXPECT_EQ(DCL_STRING_ID(R"(net::a\\\::b)"), DCL_STRING_ID(TYPE::NET, TEXTS{"a\\::b"}));
}

TEST(StringId, SurvivesPrintingAndParsing) {
    // Colons at a segment's edges, which the separator's own colons stand beside, keep to their segment.
    const std::vector<DCL_STRING_ID> apart = {
        {TYPE::NET, "a:", "b"},  {TYPE::NET, "a", ":b"}, {TYPE::NET, "a::", "b"},    {TYPE::NET, "a", "::b"},
        {TYPE::NET, "a:", ":b"}, {TYPE::NET, ":", "b"},  {TYPE::NET, "a", ":", "b"}, {TYPE::NET, "a:::b"},
        {TYPE::NET, "a:"},       {TYPE::NET, "a::"},     {TYPE::NET, "::"},          {TYPE::NET, "a\\:\\b"},
    };
    std::set<std::string> names;
    for (const DCL_STRING_ID& id : apart) {
        EXPECT_EQ(DCL_STRING_ID(id.get_full_name()), id) << id.get_full_name();
        names.insert(id.get_full_name());
    }
    EXPECT_EQ(names.size(), std::size(apart));

    const TEXTS pieces{"a", "B", " ", "::x", ":y", "y:", ":", "\\z", "\xC3\xA4"};
    std::mt19937 random(1);
    for (int i = 0; i < 5000; ++i) {
        TEXTS segments(1 + random() % 4);
        for (std::string& segment : segments) {
            for (int length = random() % 4; length > 0; --length) {
                segment += pieces[random() % pieces.size()];
            }
        }
        const DCL_STRING_ID id(static_cast<TYPE::VALUE>(i % (TYPE::PROP_NAME + 1)), segments);
        ASSERT_EQ(DCL_STRING_ID(id.get_full_name()), id) << id.get_full_name();
    }
}

// Backslashes and colons in every arrangement: each identifier reads back from its full name, and no two share one.
TEST(StringId, EveryIdentifierOfBackslashesAndColonsHasANameOfItsOwn) {
    const std::vector<DCL_STRING_ID> apart = {
        {TYPE::NET, "a\\", "b"},  {TYPE::NET, "a::b"},       {TYPE::NET, "a\\::b"},   {TYPE::NET, "a\\\\", "b"},
        {TYPE::NET, "a\\", ":b"}, {TYPE::NET, "a\\:", "b"},  {TYPE::NET, "\\", "\\"}, {TYPE::NET, "a\\"},
        {TYPE::NET, "a\\\\"},     {TYPE::NET, "a\\", "\\b"}, {TYPE::NET, "a\\:\\b"},  {TYPE::NET, "a", "\\:b"},
    };
    for (const DCL_STRING_ID& id : apart) {
        EXPECT_EQ(DCL_STRING_ID(id.get_full_name()), id) << id.get_full_name();
    }
    std::mt19937 random(7);
    std::map<std::string, DCL_STRING_ID> named;
    for (int i = 0; i < 200000; ++i) {
        TEXTS segments(1 + random() % 3);
        for (std::string& segment : segments) {
            for (int length = random() % 5; length > 0; --length) {
                segment += "a:\\"[random() % 3];
            }
        }
        const DCL_STRING_ID id(TYPE::NET, segments);
        const std::string name = id.get_full_name();
        ASSERT_EQ(DCL_STRING_ID(name), id) << name;
        const auto [place, added] = named.try_emplace(name, id);
        ASSERT_TRUE(added || place->second == id) << name;
    }
}

TEST(StringId, OrdersByTypeAndThenBySegments) {
    const TEXTS sorted{"port::z", "net::B", "net::a", "net::a::b", "net::a!", "net::\xC3\xA4"};
    for (size_t i = 0; i < sorted.size(); ++i) {
        for (size_t j = 0; j < sorted.size(); ++j) {
            EXPECT_EQ(DCL_STRING_ID(sorted[i]) < DCL_STRING_ID(sorted[j]), i < j) << sorted[i] << ' ' << sorted[j];
        }
    }
    EXPECT_NE(DCL_STRING_ID("net::a"), DCL_STRING_ID("net::A"));
    EXPECT_TRUE(DCL_STRING_ID("net::a").equal_to(DCL_STRING_ID("net::A"), true));
    EXPECT_FALSE(DCL_STRING_ID("net::a").equal_to(DCL_STRING_ID("port::a"), true));
}

TEST(StringId, HashesSignedBytesIn32Bits) {
    const std::string expected = brenvox_testing::output_of({"python3", "-c", R"(
seed = 8
for segment in (b"a_long_top_name", b"\xc3\xa4"):
    h = 0
    for c in memoryview(segment).cast("b"):
        h ^= ((h << 5) + (h >> 2) + c) % 2**32
    seed ^= (h + 0x9E3779B9 + (seed << 6) + (seed >> 2)) % 2**32
print(seed))"});
    EXPECT_EQ(DCL_STRING_ID("port::a_long_top_name::\xC3\xA4").hash(), std::stoull(expected));
    EXPECT_EQ(DCL_STRING_ID(TYPE::NET, TEXTS{}).hash(), 10u);
}

TEST(StringId, ExplainsWhyATextIsRefused) {
    const auto refusal = [](const char* text, TYPE type) {
        return dcl_create_string_id_or_error(text, type).error().get_message().get_msg_text();
    };
    EXPECT_EQ(dcl_create_string_id_or_error("port::a", TYPE::PORT).value(), DCL_STRING_ID("port::a"));
    EXPECT_TRUE(dcl_create_string_id_or_error("net::a", TYPE::UNKNOWN));
    EXPECT_THAT(refusal("", TYPE::PORT), EndsWith("port::top::clk.  Got an empty string instead."));
    EXPECT_THAT(refusal("foo::a", TYPE::PORT),
                EndsWith(R"(clk.  The object type is "unknown", the required object type was "port".)"));
    EXPECT_THAT(refusal("foo::{}", TYPE::UNKNOWN),
                AllOf(StartsWith(R"(String ID "foo::{}" has an invalid object type.  Valid String IDs contain and)"),
                      HasSubstr("are: constraint, constraint_arg, "), EndsWith("unfolded_port_bus, and wex_path.")));
}

}  // namespace
