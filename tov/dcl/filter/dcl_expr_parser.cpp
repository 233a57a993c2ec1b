#include <boost/spirit/include/lex_lexertl.hpp>
#include <boost/spirit/include/qi_action.hpp>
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

enum TOKEN_ID : size_t {
    LPAREN = '(',
    RPAREN = ')',
    INT_VALUE = lex::min_token_id,
    REAL_VALUE,
    AND_OP,
    OR_OP,
    PROP_NAME,
    REL_OP,
    QUOTED_VALUE,
    WORD_VALUE,
    NOT_OP,
    WHITE_SPACE
};

// The longest match wins, and of equally long ones the first: "12" is a number and "and" an operator, not words.
constexpr std::pair<TOKEN_ID, const char*> TOKENS[] = {
    {LPAREN, "[(]"},
    {RPAREN, "[)]"},
    {INT_VALUE, "-?[0-9]+"},
    {REAL_VALUE, "-?[0-9]+[.][0-9]*"},
    {AND_OP, "AND|and|&&"},
    {OR_OP, "OR|or|[|][|]"},
    {PROP_NAME, "@?[a-zA-Z_][a-zA-Z0-9_]*"},
    {REL_OP, "==|!=|=~|!~|>=|<=|>|<"},
    {QUOTED_VALUE, R"(\"[^"]*\")"},
    {WORD_VALUE, R"([^"\t\n ()=~!<>&|]+)"},
    {NOT_OP, "!"},
};

// Read-only once constructed, so all threads share one.
struct DCL_EXPR_LEXER : lex::lexer<lex::lexertl::lexer<lex::lexertl::token<const char*>>> {
    static constexpr const char* SKIPPING_STATE = "WS";

    DCL_EXPR_LEXER() {
        for (const auto& [id, pattern] : TOKENS) {
            self.add(pattern, id);
        }
        self(SKIPPING_STATE) = white_space;
        init_dfa();
    }

    lex::token_def<lex::omit> white_space{"[ \t\n]+", WHITE_SPACE};
};

using ITERATOR = DCL_EXPR_LEXER::iterator_type;
using SKIPPER = qi::in_state_skipper<lex::token_def<lex::omit>>;

// The first token of a construct decides what it is, so everything after that token is expected (">") and its absence
// ends the parse. Going back instead would try the same operand once more for every enclosing "!", which takes
// exponential time.
class DCL_EXPR_GRAMMAR : public qi::grammar<ITERATOR, SKIPPER> {
public:
    explicit DCL_EXPR_GRAMMAR(DCL_EXPR_BUILDER& builder) : base_type(m_expression) {
        using BUILDER = DCL_EXPR_BUILDER;
        using qi::token;
        const auto text_to = [&](void (BUILDER::*step)(std::string_view)) {
            return [&builder, step](const TOKEN_TEXT& text) { (builder.*step)({text.begin(), text.end()}); };
        };
        const auto join = [&](DCL_EXPR_OP_TYPE op) { return [&builder, op] { builder.join(op); }; };
        const auto negate = [&] { builder.negate(); };
        const auto enter = [&](qi::unused_type, qi::unused_type, bool& pass) { pass = builder.enter_level(); };
        const auto leave = [&] { builder.leave_level(); };

        m_expression = m_and_expression >> *(token(OR_OP) > m_and_expression[join(DCL_EXPR_OP_OR)]);
        m_and_expression = m_unary >> *(token(AND_OP) > m_unary[join(DCL_EXPR_OP_AND)]);
        m_unary = (token(LPAREN)[enter] > m_expression[leave] > token(RPAREN)) |
                  (token(NOT_OP)[enter] > m_expression[leave][negate]) | m_relation;
        m_relation = token(PROP_NAME)[text_to(&BUILDER::set_property)] >
                     token(REL_OP)[text_to(&BUILDER::set_operator)] > m_value;
        m_value = token(INT_VALUE)[text_to(&BUILDER::add_integer_comparison)] |
                  token(REAL_VALUE)[text_to(&BUILDER::add_real_comparison)] |
                  (token(QUOTED_VALUE) | token(WORD_VALUE) | token(PROP_NAME))[text_to(&BUILDER::add_text_comparison)];

        qi::on_error<qi::fail>(m_relation, [](auto&&...) { std::cout << "failed to get a relational expression\n"; });
    }

private:
    qi::rule<ITERATOR, SKIPPER> m_expression, m_and_expression, m_unary, m_relation, m_value;
};

}  // namespace

DCL_EXPR_NODE* DCL_EXPR_NODE::parse(const std::string& text) {
    static const DCL_EXPR_LEXER lexer;
    DCL_EXPR_BUILDER builder;
    const DCL_EXPR_GRAMMAR grammar(builder);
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
