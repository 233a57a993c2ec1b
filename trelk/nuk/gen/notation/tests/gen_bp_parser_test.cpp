#include "trelk/nuk/gen/notation/gen_bp_parser.h"

#include <gtest/gtest.h>
#include <sstream>

#include "testing/child_process.h"
#include "testing/files.h"
#include "testing/text.h"

namespace {

using brenvox_testing::repeated;

const std::string UNBALANCED = "Unbalanced parenthesis\n";
const std::string UNMATCHED = "Parse Error: Unmatched parenthesis in equation\n";
const std::string EMPTY_GROUP = "Parse Error: No subexpression within parentheses\n";
const std::string MISSING_LEFT = "Missing left hand side of equation\n";
const std::string MISSING_RIGHT = "Missing right hand side of equation\n";

struct CASE {
    std::string m_infix;
    std::string m_prefix;
    std::string m_errors{};
};

void expect_translation(const CASE& expected) {
    SCOPED_TRACE(expected.m_infix.substr(0, 60));
    GEN_BP_PARSER parser;
    std::string text = expected.m_infix;
    std::string errors = "old";
    EXPECT_EQ(parser.parse_string(&text), !expected.m_errors.empty());
    parser.get_last_error(&errors);
    EXPECT_EQ(text, expected.m_prefix);
    EXPECT_EQ(errors, expected.m_errors);
}

// A field of the model's output: the bytes of a text in hexadecimal behind an "x".
std::string from_field(const std::string& field) {
    std::string text;
    for (size_t place = 1; place + 1 < field.size(); place += 2) {
        text += static_cast<char>(std::stoi(field.substr(place, 2), nullptr, 16));
    }
    return text;
}

TEST(BpParser, TranslatesConditions) {
    const CASE cases[] = {
        {"", ""},
        {"(top|a=1)&&~(time<20ns)", "LOGICAL_AND(EQUAL_TO(HPATH(top|a),BUS(1)),NOT(TIME_LT(20ns)))"},
        {"(a)&&(b)||(c)", "LOGICAL_OR(LOGICAL_AND(HPATH(a),HPATH(b)),HPATH(c))"},
        {"(a) && (b) && (c)", "LOGICAL_AND(HPATH(a),LOGICAL_AND(HPATH(b),HPATH(c)))"},
        {"a>b=c<d", "EQUAL_TO(GREATER_THAN(HPATH(a),HPATH(b)),LESS_THAN(HPATH(c),HPATH(d)))"},
        {"a<b>c", "GREATER_THAN(LESS_THAN(HPATH(a),HPATH(b)),HPATH(c))"},
        {"~|x=4'b0101", "EQUAL_TO(NOT(HPATH(|x)),BUS(4'b0101))"},
        {"a && b", "HPATH(a&&b)"},
        {"((x \t\xC3y))", "HPATH(xy)"},
        {"TIME>5ns", "TIME_GT(5ns)"},
        {"time=5 ns", "TIME_EQ(5ns)"},
    };
    for (const CASE& expected : cases) {
        expect_translation(expected);
    }
}

TEST(BpParser, RecordsErrorsInTheOrderOfTheText) {
    const CASE cases[] = {
        {"()", "", EMPTY_GROUP},
        {"(", "", UNMATCHED},
        {"(x", "", UNMATCHED + EMPTY_GROUP},
        {"(x)(y)", "", UNBALANCED},
        {"x)", "", UNBALANCED},
        {"a=b)", "", UNBALANCED},
        {"(x)&&(y", "", UNBALANCED + "Parse Error: Bad term in equation\n"},
        {"(x)||y)", "LOGICAL_OR(HPATH(x),)", UNBALANCED},
        {"x&&(y", "HPATH(x&&)", "Parse Error: Bad symbol(s) after terminal in equation\n"},
        {"a==b", "EQUAL_TO(HPATH(a),)", MISSING_LEFT},
        {"()=", "EQUAL_TO(,)", EMPTY_GROUP + MISSING_RIGHT},
        {"a=time", "EQUAL_TO(HPATH(a),)", "Illegal use of time\n"},
        {"time>", "TIME_GT()", MISSING_RIGHT},
        {"~", "NOT()", MISSING_RIGHT},
    };
    for (const CASE& expected : cases) {
        expect_translation(expected);
    }
}

TEST(BpParser, AgreesWithARecursiveModel) {
    using namespace brenvox_testing;
    std::istringstream cases(output_of({"python3", source_file("trelk/nuk/gen/notation/tests/bp_parser_model.py")}));
    int count = 0;
    for (std::string infix, prefix, errors; !testing::Test::HasFailure() && cases >> infix >> prefix >> errors;
         ++count) {
        expect_translation({from_field(infix), from_field(prefix), from_field(errors)});
    }
    EXPECT_EQ(count, 20000);
}

TEST(BpParser, ErrorsPileUpUntilTheParserIsReplaced) {
    GEN_BP_PARSER parser;
    for (std::string text : {"=x", "x", "x="}) {
        EXPECT_TRUE(parser.parse_string(&text));
    }
    std::string text;
    parser.get_last_error(&text);
    EXPECT_EQ(text, MISSING_LEFT + MISSING_RIGHT);

    parser = GEN_BP_PARSER();
    text = "x";
    EXPECT_FALSE(parser.parse_string(&text));
}

TEST(BpParser, DeepNestingDoesNotExhaustTheStack) {
    constexpr int DEPTH = 200'000;
    expect_translation({repeated("~(1=", DEPTH) + "x" + repeated(")", DEPTH),
                        repeated("NOT(EQUAL_TO(BUS(1),", DEPTH) + "HPATH(x)" + repeated("))", DEPTH)});
}

}  // namespace
