#include "tov/dcl/filter/dcl_expr.h"

#include <gmock/gmock.h>

#include <cmath>
#include <map>
#include <random>
#include <sstream>
#include <thread>

#include "testing/child_process.h"
#include "testing/files.h"
#include "testing/internal_error.h"
#include "testing/text.h"
#include "tov/dcl/identifier/dcl_string_id.h"

namespace {

using namespace std::string_literals;
using brenvox_testing::repeated;
using TREE = std::unique_ptr<DCL_EXPR_NODE>;

// An object that remembers which properties were asked for.
struct OBJECT {
    std::map<std::string, DCL_VALUE> properties;
    std::string asked{};

    bool satisfies(const DCL_EXPR_NODE& node) {
        const DCL_STRING_ID own_id("net::n");
        return node.eval(own_id, [&](const DCL_STRING_ID& id, const std::string& name) {
            asked += name;
            const bool known = id == own_id && properties.contains(name);
            return known ? boost::make_optional(properties[name]) : boost::none;
        });
    }

    bool satisfies(const std::string& text) {
        const TREE tree(DCL_EXPR_NODE::parse(text));
        EXPECT_TRUE(tree) << text;
        return tree && satisfies(*tree);
    }
};

// The tree's text, or "null", after whatever the parser printed.
std::string parsed(const std::string& text) {
    testing::internal::CaptureStdout();
    const TREE tree(DCL_EXPR_NODE::parse(text));
    return testing::internal::GetCapturedStdout() + (tree ? tree->info() : "null");
}

TEST(FilterParser, ReadsTokensByLongestMatchAndGroupsOperands) {
    const std::pair<std::string, std::string> cases[] = {
        {" a\t==\n007 ", "a == 7"},
        {"@and>=-3.", "and >= -3"},
        {"And=~@b", R"(And =~ "@b")"},
        {"a<.5", R"(a < ".5")"},
        {"a<=1e3", R"(a <= "1e3")"},
        {"a==1\r", "a == \"1\r\""},
        {"a!~\xC3\xA4[0]", "a !~ \"\xC3\xA4[0]\""},
        {"a!=\"x\n(y\"", "a != \"x\n(y\""},
        {"a==\"\"", R"(a == "")"},
        {"a>-2147483648", "a > -2147483648"},
        {"a>2147483648", "a > 2.14748e+09"},
        {"a>-" + repeated("9", 400), "a > -inf"},
        {"a>0." + repeated("0", 400) + "1", "a > 0"},
        {"a==1 AND b==2 and c==3 or d==4", "((a == 1 && b == 2 && c == 3) || d == 4)"},
        {"(a==1||b==2)||c==3", "(a == 1 || b == 2 || c == 3)"},
        {"a==1||(b==2 OR c==3)", "(a == 1 || (b == 2 || c == 3))"},
        {"!(a==1) && b==2", "!(a == 1 && b == 2)"},
        {"( !a==1 ) && b==2", "(!a == 1 && b == 2)"},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(parsed(text), expected) << text;
    }
}

TEST(FilterParser, MentionsOnlyIncompleteComparisons) {
    for (const char* text : {"a", "a ==", "a = 1", "a == \"open", "(a)", "a == and", "!!a == 1 && b"}) {
        EXPECT_EQ(parsed(text), "failed to get a relational expression\nnull") << text;
    }
    for (const char* text : {"", " \n", "5 == a", "a.b == 1", "and == 1", "!", "()", "(a == 1", "a == 1 b == 2",
                             "a == 1)", "a == 1 &&", "a == 1 &", "a == 1&", "a == 1\"", "a == - 5", "a == 1 x"}) {
        EXPECT_EQ(parsed(text), "null") << text;
    }
    EXPECT_EQ(DCL_EXPR_NODE::parse(nullptr), nullptr);
}

TEST(FilterParser, BoundsDepthAndTimeButNotLength) {
    const auto nested = [](int depth) { return repeated("(", depth) + "a==1" + repeated(")", depth); };
    EXPECT_EQ(parsed(nested(256)), "a == 1");
    EXPECT_EQ(parsed(nested(257)), "null");
    EXPECT_EQ(parsed(nested(100000)), "null");
    EXPECT_EQ(parsed(repeated("!", 100000) + "a==1"), "null");
    EXPECT_EQ(parsed(repeated("!a==1 && (", 100)), "null");
    EXPECT_TRUE((OBJECT{{{"a", 1}}}).satisfies(repeated("(!a==1) || ", 10000) + "a==1"));
}

TEST(FilterParser, RefusesRandomBytes) {
    std::mt19937 random(1);
    for (int i = 0; i < 2000; ++i) {
        std::string text(random() % 20, ' ');
        std::ranges::generate(text, [&] { return static_cast<char>(random()); });
        text += " &";  // or a few of them would be valid
        ASSERT_THAT(parsed((i % 2 ? "(a==1 && !b<2 ||" : "") + text), testing::EndsWith("null")) << text;
    }
}

TEST(Filter, AgreesWithPythonOnSeveralThreads) {
    const std::string filters =
        brenvox_testing::output_of({"python3", brenvox_testing::source_file("tov/dcl/filter/tests/random_filters.py")});
    ASSERT_EQ(std::ranges::count(filters, '\n'), 3000);
    const auto check_all = [&] {
        OBJECT object{{{"a", 1}, {"b", 2.5}, {"c", "clk"s}}};
        std::istringstream lines(filters);
        for (std::string line; std::getline(lines, line);) {
            ASSERT_EQ(object.satisfies(line.substr(1)), line.front() == '1') << line;
        }
    };
    const std::jthread threads[] = {std::jthread(check_all), std::jthread(check_all)};
}

TEST(Filter, ComparesByTheKindOfTheProperty) {
    using TEXTS = std::vector<const char*>;
    const std::tuple<DCL_VALUE, TEXTS, TEXTS> cases[] = {
        // The property, comparisons that hold, and those that do not.
        {5, {"== 5.000001", "!= 5.0001", "!~ 5"}, {"== 5.0001", "=~ 5", "== \"5\"", "!= x", "!~ x"}},
        {4294967295u, {"> 0", "== 4294967295"}, {"< 0", "== -1"}},
        {10L, {"> 9", "< 10.5", "== 1*", "=~ 10", "< \"9\""}, {"!~ 10", "!= 10."}},
        {9007199254740993UL, {"> 9007199254740992", "> -1"}, {"== 9007199254740992"}},
        {0.1f, {"== 0.1", "> 0.1"}, {"=~ 0.1"}},
        {std::nan(""), {"!= 1"}, {"== 1", "<= 1", ">= 1"}},
        {true, {"== 1", "> 0"}, {"== true"}},
        {"Clock"s, {"== Cl*", "> Clk", ">= Clock", "< \xC3\xA4", "> 5"}, {"== clo*", "> clock", "!= C*"}},
        {DCL_BYTE_ARRAY{'a'}, {"== \"1 bytes [a]\""}, {"== a"}},
    };
    for (const auto& [value, holding, failing] : cases) {
        OBJECT object{{{"p", value}}};
        for (const char* comparison : holding) {
            EXPECT_TRUE(object.satisfies("p "s + comparison)) << value << ' ' << comparison;
        }
        for (const char* comparison : failing) {
            EXPECT_FALSE(object.satisfies("p "s + comparison)) << value << ' ' << comparison;
        }
    }
}

TEST(Filter, AsksOnlyForWhatItNeeds) {
    OBJECT object{{{"a", 1}, {"c", 3}}};
    EXPECT_TRUE(object.satisfies("a == 0 && b == 2 || c == 3 || d == 4"));
    EXPECT_EQ(object.asked, "ac");
    EXPECT_THROW(TREE(DCL_EXPR_NODE::parse("a == 1"))->eval({}, nullptr), std::bad_function_call);
}

TEST(Filter, FlagsStayWithTheirNodeAndCopiesAreDeep) {
    OBJECT object{{{"p", "Clock"s}}};
    auto* relation = new DCL_EXPR_REL_NODE("p", DCL_EXPR_OP_EQ, "clo*"s);
    DCL_EXPR_AND_OR_NODE original(DCL_EXPR_NODE::parse("p == *"), DCL_EXPR_OP_AND, new DCL_EXPR_NEG_NODE(relation));
    original.set_nocase(true);
    DCL_EXPR_AND_OR_NODE copy(nullptr, DCL_EXPR_OP_OR, nullptr);
    copy = original;
    relation->set_nocase(true);
    EXPECT_FALSE(object.satisfies(original));
    EXPECT_TRUE(object.satisfies(copy));
    EXPECT_TRUE(copy.get_nocase());
    EXPECT_EQ(copy.info(), original.info());
}

TEST(Filter, MisbuiltNodesAreFalseOrRefused) {
    OBJECT object{{{"", "0"s}, {"a", 1}}};
    EXPECT_FALSE(object.satisfies(DCL_EXPR_REL_NODE()));
    EXPECT_EQ(DCL_EXPR_REL_NODE("@", DCL_EXPR_OP_TYPE{12}, "\""s).info(), "@ unknown \"\"\"");
    EXPECT_FALSE(object.satisfies(
        DCL_EXPR_AND_OR_NODE(DCL_EXPR_NODE::parse("a == 1"), DCL_EXPR_OP_GT, DCL_EXPR_NODE::parse("a == 1"))));

    struct PRETENDER : DCL_EXPR_REL_NODE {
        bool is_and_or_node() const override { return true; }
    } pretender;
    EXPECT_INTERNAL_ERROR((void)DCL_EXPR_AND_OR_NODE::new_node(&pretender, DCL_EXPR_OP_OR, nullptr), "lhs_and_or");
}

}  // namespace
