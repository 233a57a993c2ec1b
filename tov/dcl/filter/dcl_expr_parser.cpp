#include <boost/spirit/include/lex_lexertl.hpp>
#include <boost/spirit/include/qi_action.hpp>
#include <boost/spirit/include/qi_attr.hpp>
#include <boost/spirit/include/qi_eoi.hpp>
#include <boost/spirit/include/qi_nonterminal.hpp>
#include <boost/spirit/include/qi_operator.hpp>
#include <boost/spirit/include/qi_parse.hpp>
#include <iostream>
#include <string_view>

#include "tov/dcl/filter/dcl_expr.h"
#include "tov/dcl/filter/internal/dcl_expr_builder.h"

namespace {

namespace lex = boost::spirit::lex;
namespace qi = boost::spirit::qi;

using TOKEN_TEXT = boost::iterator_range<const char*>;
using TOKEN = lex::token_def<>;            // its attribute is the matched text
using SYMBOL = lex::token_def<lex::omit>;  // only its presence counts

// The longest match wins, and of equally long ones the one added first: "12" is a number and "and" an operator,
// not words. Read-only once constructed, so all threads share one.
struct DCL_EXPR_LEXER : lex::lexer<lex::lexertl::lexer<lex::lexertl::token<const char*>>> {
    static constexpr const char* SKIPPING_STATE = "WS";

    DCL_EXPR_LEXER() {
        self.add(lparen)(rparen)(int_value)(neg_int_value)(real_value)(neg_real_value);
        self.add(and_upper)(and_lower)(and_symbol)(or_upper)(or_lower)(or_symbol)(prop_name);
        self.add(eq_op)(ne_op)(match_op)(not_match_op)(ge_op)(le_op)(gt_op)(lt_op);
        self.add(quoted_value)(word_value)(not_op);
        self(SKIPPING_STATE) = white_space;
        init_dfa();
    }

    SYMBOL lparen{'('};
    SYMBOL rparen{')'};
    TOKEN int_value{"[0-9]+"};
    TOKEN neg_int_value{"[-][0-9]+"};
    TOKEN real_value{"[0-9]+[.][0-9]*"};
    TOKEN neg_real_value{"[-][0-9]+[.][0-9]*"};
    SYMBOL and_upper{"AND"};
    SYMBOL and_lower{"and"};
    SYMBOL and_symbol{"&&"};
    SYMBOL or_upper{"OR"};
    SYMBOL or_lower{"or"};
    SYMBOL or_symbol{"[|][|]"};
    TOKEN prop_name{"@?[a-zA-Z_][a-zA-Z0-9_]*"};
    SYMBOL eq_op{"=="};
    SYMBOL ne_op{"!="};
    SYMBOL match_op{"=~"};
    SYMBOL not_match_op{"!~"};
    SYMBOL ge_op{">="};
    SYMBOL le_op{"<="};
    SYMBOL gt_op{">"};
    SYMBOL lt_op{"<"};
    TOKEN quoted_value{R"(\"[^"]*\")"};
    TOKEN word_value{R"([^"\t\n ()=~!<>&|]+)"};
    SYMBOL not_op{"!"};
    SYMBOL white_space{"[ \t\n]+"};
};

using ITERATOR = DCL_EXPR_LEXER::iterator_type;
using SKIPPER = qi::in_state_skipper<SYMBOL>;

// The first token of a construct decides what it is, so everything after that token is expected (">") and its absence
// ends the parse. Going back instead would try the same operand once more for every enclosing "!", which takes
// exponential time.
class DCL_EXPR_GRAMMAR : public qi::grammar<ITERATOR, SKIPPER> {
public:
    DCL_EXPR_GRAMMAR(const DCL_EXPR_LEXER& tokens, DCL_EXPR_BUILDER& builder) : base_type(expression) {
        using BUILDER = DCL_EXPR_BUILDER;
        const auto text_to = [&](void (BUILDER::*step)(std::string_view)) {
            return [&builder, step](const TOKEN_TEXT& text) { (builder.*step)({text.begin(), text.end()}); };
        };
        const auto join = [&](DCL_EXPR_OP_TYPE op) { return [&builder, op] { builder.join(op); }; };
        const auto operator_of = [&](DCL_EXPR_OP_TYPE op) { builder.set_operator(op); };
        const auto negate = [&] { builder.negate(); };
        const auto enter = [&](qi::unused_type, qi::unused_type, bool& pass) { pass = builder.enter_level(); };
        const auto leave = [&] { builder.leave_level(); };
        const auto& t = tokens;

        expression = and_expression >> *(or_op > and_expression[join(DCL_EXPR_OP_OR)]);
        and_expression = unary >> *(and_op > unary[join(DCL_EXPR_OP_AND)]);
        unary =
            (t.lparen[enter] > expression[leave] > t.rparen) | (t.not_op[enter] > expression[leave][negate]) | relation;
        relation = t.prop_name[text_to(&BUILDER::set_property)] > rel_op[operator_of] > value;
        rel_op = (t.eq_op >> qi::attr(DCL_EXPR_OP_EQ)) | (t.ne_op >> qi::attr(DCL_EXPR_OP_NE)) |
                 (t.match_op >> qi::attr(DCL_EXPR_OP_MATCH)) | (t.not_match_op >> qi::attr(DCL_EXPR_OP_NOT_MATCH)) |
                 (t.gt_op >> qi::attr(DCL_EXPR_OP_GT)) | (t.lt_op >> qi::attr(DCL_EXPR_OP_LT)) |
                 (t.ge_op >> qi::attr(DCL_EXPR_OP_GE)) | (t.le_op >> qi::attr(DCL_EXPR_OP_LE));
        and_op = (t.and_upper | t.and_lower | t.and_symbol) >> qi::attr(DCL_EXPR_OP_AND);
        or_op = (t.or_upper | t.or_lower | t.or_symbol) >> qi::attr(DCL_EXPR_OP_OR);
        value = (t.int_value | t.neg_int_value)[text_to(&BUILDER::add_integer_comparison)] |
                (t.real_value | t.neg_real_value)[text_to(&BUILDER::add_real_comparison)] |
                (t.quoted_value | t.word_value | t.prop_name)[text_to(&BUILDER::add_text_comparison)];

        qi::on_error<qi::fail>(relation, [](auto&&...) { std::cout << "failed to get a relational expression\n"; });
    }

private:
    // The rules that make nodes hand them to the builder, which owns them until the parse has succeeded.
    qi::rule<ITERATOR, SKIPPER> expression, and_expression, unary, relation, value;
    qi::rule<ITERATOR, DCL_EXPR_OP_TYPE(), SKIPPER> rel_op, and_op, or_op;
};

}  // namespace

DCL_EXPR_NODE* DCL_EXPR_NODE::parse(const std::string& text) {
    static const DCL_EXPR_LEXER lexer;
    DCL_EXPR_BUILDER builder;
    const DCL_EXPR_GRAMMAR grammar(lexer, builder);
    const auto skipper = qi::in_state(DCL_EXPR_LEXER::SKIPPING_STATE);

    const char* position = text.data();
    const char* const end = position + text.size();
    ITERATOR token = lexer.begin(position, end);
    try {
        const bool valid = qi::phrase_parse(token, lexer.end(), grammar >> qi::eoi, skipper[lexer.white_space]);
        return valid ? builder.release() : nullptr;
    } catch (const qi::expectation_failure<ITERATOR>&) {
        return nullptr;
    }
}

DCL_EXPR_NODE* DCL_EXPR_NODE::parse(const char* text) {
    return text ? parse(std::string(text)) : nullptr;
}
