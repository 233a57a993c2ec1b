#include <gmock/gmock.h>

#include "testing/internal_error.h"
#include "tov/dcl/identifier/dcl_relative_object_string_rep.h"

namespace {

using HIER = DCL_HIER_OBJECT_STRING_REP;
using RELATIVE = DCL_RELATIVE_OBJECT_STRING_REP;
using TEXTS = std::vector<std::string>;
using TYPE = DCL_OBJECT_TYPE;

TEST(StringRep, SplitsThePathAndJoinsItAgain) {
    const std::tuple<const char*, TEXTS, const char*> cases[] = {
        {"module::top", {}, "module::top"},
        {"instance::top::u1||u2", {"u1", "u2"}, "instance::top::u1|u2"},
        {R"(net::top::a\|b|c)", {"a|b", "c"}, R"(net::top::a\|b|c)"},
        {"net::top::a::b|c", {"a::b", "c"}, R"(net::top::a\::b|c)"},
    };
    for (const auto& [text, path, full_name] : cases) {
        const HIER rep(text);
        EXPECT_EQ(rep.get_base_object(), "top");
        EXPECT_EQ(rep.get_path(), path);
        EXPECT_EQ(rep.get_full_name(), full_name);
    }
    EXPECT_EQ(HIER(TYPE::NET, "top", "a|b/c", "/").get_path_name("|"), R"(a\|b|c)");
}

TEST(StringRep, EqualityKnowsSeparatorsByAddressAndCompareNotAtAll) {
    const char own_separator[] = "|";
    const HIER other(TYPE::UNKNOWN, "", "", own_separator);
    EXPECT_TRUE(HIER().get_string_id().is_empty());
    EXPECT_EQ(other.get_string_id(), DCL_STRING_ID(TYPE::UNKNOWN, ""));
    EXPECT_TRUE(HIER() != other);
    EXPECT_TRUE(HIER() == &other);
}

TEST(StringRep, MovesThroughTheHierarchyAndRenewsItsHash) {
    HIER rep("module::top");
    const auto expect_at = [&](const char* name) {
        EXPECT_EQ(rep.get_full_name(), name);
        EXPECT_EQ(rep.get_hash(), HIER(name).get_hash());
    };
    EXPECT_FALSE(rep.to_parent(TYPE::NET) || rep.to_sibling(TYPE::NET, "a") || rep.to_child(TYPE::NET, "") ||
                 rep.to_descendant(TYPE::NET, {}));
    expect_at("module::top");
    EXPECT_TRUE(rep.to_child(TYPE::INSTANCE, "a"));
    EXPECT_TRUE(rep.get_parent_instance_string_id().is_empty());
    expect_at("instance::top::a");
    EXPECT_TRUE(rep.to_descendant(TYPE::PORT, {"b", "c"}));
    EXPECT_FALSE(rep.to_child(TYPE::NET, "d") || rep.to_sibling(TYPE::NET, ""));
    expect_at("port::top::a|b|c");
    EXPECT_EQ(rep.get_parent_instance_string_id(), DCL_STRING_ID("instance::top::a|b"));
    EXPECT_TRUE(rep.to_sibling(TYPE::NET, "d"));
    expect_at("net::top::a|b|d");
    EXPECT_TRUE(rep.to_parent(TYPE::MODULE));
    expect_at("module::top::a|b");
    EXPECT_EQ(rep.get_hash(), DCL_STRING_ID("module::top::a::b").hash());
}

TEST(StringRep, ARelativeOneCarriesTheTypeThatItDenotes) {
    RELATIVE rep("relative_object::module::top");
    EXPECT_EQ(rep.get_object_type(), TYPE::RELATIVE_OBJECT);
    EXPECT_EQ(rep.get_full_name(), "relative_object::module::top::");
    EXPECT_TRUE(rep.to_child(TYPE::PORT, "clk"));
    EXPECT_EQ(rep.get_full_name(), "relative_object::port::top::clk");
    const uint32_t plain_hash = HIER("port::top::clk").get_hash();
    EXPECT_EQ(rep.get_hash(), 25 ^ (plain_hash + 0x9E3779B9 + 1606));
    EXPECT_EQ(HIER(rep).get_hash(), plain_hash);
}

TEST(StringRep, OrdersByTypeBaseAndPath) {
    const HIER a("port::z"), b("net::a"), c("net::a::x"), d("net::a::x|y"), e("net::b"), last("sdc_clock::a");
    const RELATIVE f(TYPE::PORT, "z", ""), g(TYPE::NET, "a", "x"), h(TYPE::NET, "a", TEXTS{"y"});
    const std::vector<const DCL_STRING_REP_INTERFACE*> sorted{&a, &b, &c, &d, &e, &f, &g, &h, &last};
    for (size_t i = 0; i < sorted.size(); ++i) {
        for (size_t j = 0; j < sorted.size(); ++j) {
            EXPECT_EQ(sorted[i]->compare(sorted[j]), (i > j) - (i < j)) << i << ' ' << j;
        }
    }
    const HIER pretender("relative_object::a");
    EXPECT_INTERNAL_ERROR(f.compare(&pretender), "dcl_relative_object_string_rep");
}

TEST(StringRep, RefusesWhatItCannotRepresent) {
    EXPECT_INTERNAL_ERROR(HIER("port"), "!id.is_empty()");
    EXPECT_INTERNAL_ERROR(HIER("port::a").to_sibling(TYPE::NET, "b"), "!m_path.empty()");
    EXPECT_INTERNAL_ERROR(RELATIVE("relative_object::net::a", nullptr), "sep");
    EXPECT_INTERNAL_ERROR(RELATIVE("port::net::a"), "== DCL_OBJECT_TYPE::RELATIVE_OBJECT");
    EXPECT_INTERNAL_ERROR(RELATIVE(DCL_STRING_ID(TYPE::RELATIVE_OBJECT, TEXTS{})), "range.begin() != range.end()");
    EXPECT_INTERNAL_ERROR(RELATIVE("relative_object::wire::a"), "this->is_initialized()");
    EXPECT_INTERNAL_ERROR(RELATIVE("relative_object::net"), "> (int)start_segment_idx");
}

}  // namespace
