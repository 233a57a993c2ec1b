#include "trelk/nuk/gen/notation/gen_bp_parser.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <variant>
#include <vector>

#include "trelk/nuk/gen/notation/internal/gen_bp_tokens.h"

namespace {

constexpr const char* UNBALANCED = "Unbalanced parenthesis\n";
constexpr const char* UNMATCHED = "Parse Error: Unmatched parenthesis in equation\n";
constexpr const char* EMPTY_GROUP = "Parse Error: No subexpression within parentheses\n";
constexpr const char* BAD_SYMBOLS = "Parse Error: Bad symbol(s) after terminal in equation\n";
constexpr const char* BAD_TERM = "Parse Error: Bad term in equation\n";
constexpr const char* ILLEGAL_TIME = "Illegal use of time\n";
constexpr const char* MISSING_LEFT = "Missing left hand side of equation\n";
constexpr const char* MISSING_RIGHT = "Missing right hand side of equation\n";

struct OPERATOR {
    BP_TOKEN_TYPE m_type;
    const char* m_word;
    const char* m_time_word;  // null when time cannot be its left side
};

// The infix operators, loosest first.
constexpr std::array<OPERATOR, 5> OPERATORS = {{
    {BP_TOKEN_OR, "LOGICAL_OR(", nullptr},
    {BP_TOKEN_AND, "LOGICAL_AND(", nullptr},
    {BP_TOKEN_EQUAL, "EQUAL_TO(", "TIME_EQ("},
    {BP_TOKEN_GREATER, "GREATER_THAN(", "TIME_GT("},
    {BP_TOKEN_LESS, "LESS_THAN(", "TIME_LT("},
}};

constexpr size_t NOWHERE = SIZE_MAX;

// What lies ahead of a token at its own level of parentheses. With this no range ever has to be scanned.
struct LOOKAHEAD {
    // The position of the next operator of each rank.
    std::array<size_t, OPERATORS.size()> m_operators = {NOWHERE, NOWHERE, NOWHERE, NOWHERE, NOWHERE};
    size_t m_close = NOWHERE;  // the ")" that ends the level
    int64_t m_balance = 0;     // "(" less ")" from here to the end of the text
};

// One entry for each token, and one for the end.
std::vector<LOOKAHEAD> look_ahead(const std::vector<BP_TOKEN>& tokens) {
    std::vector<LOOKAHEAD> table(tokens.size() + 1);
    for (size_t position = tokens.size(); position-- > 0;) {
        const BP_TOKEN_TYPE type = tokens[position].m_type;
        const LOOKAHEAD& next = table[position + 1];
        LOOKAHEAD& entry = table[position];
        if (type == BP_TOKEN_CLOSE_PAREN) {
            entry.m_close = position;
            entry.m_balance = next.m_balance - 1;
        } else if (type == BP_TOKEN_OPEN_PAREN) {
            entry = next.m_close == NOWHERE ? LOOKAHEAD() : table[next.m_close + 1];
            entry.m_balance = next.m_balance + 1;
        } else {
            entry = next;
            if (const auto found = std::ranges::find(OPERATORS, type, &OPERATOR::m_type); found != OPERATORS.end()) {
                entry.m_operators[static_cast<size_t>(found - OPERATORS.begin())] = position;
            }
        }
    }
    return table;
}

struct RANGE {
    size_t m_begin;
    size_t m_end;

    size_t size() const { return m_end - m_begin; }
};

// Writes a token list in prefix form. Its work waits on a stack of its own, so that nesting costs no call stack.
class PREFIX_WRITER {
public:
    PREFIX_WRITER(BP_TOKEN_LIST list, std::string& errors)
        : m_tokens(std::move(list.m_tokens)),
          m_terms(std::move(list.m_terms)),
          m_ahead(look_ahead(m_tokens)),
          m_errors(errors) {}

    std::string parse_token_list() {
        m_pending.push_back(RANGE{0, m_tokens.size()});
        while (!m_pending.empty()) {
            const STEP step = m_pending.back();
            m_pending.pop_back();
            std::visit([this](const auto& what) { perform(what); }, step);
        }
        return std::move(m_output);
    }

private:
    // A range that must not be empty.
    struct RIGHT_SIDE {
        RANGE m_range;
    };
    using STEP = std::variant<char, RANGE, RIGHT_SIDE>;

    void perform(char punctuation) { m_output += punctuation; }

    void perform(RIGHT_SIDE side) {
        if (side.m_range.size() == 0) {
            m_errors += MISSING_RIGHT;
        }
        perform(side.m_range);
    }

    void perform(RANGE range) {
        if (range.size() == 0) {
            return;
        }
        const LOOKAHEAD& ahead = m_ahead[range.m_begin];
        const size_t rank = get_first_subexpression(range);
        const bool expression_has_multiple_terms = rank < OPERATORS.size();

        if (expression_has_multiple_terms && OPERATORS[rank].m_type == BP_TOKEN_OR) {
            // Whatever is wrong after it shows when its right side is written.
            write_operation(range, OPERATORS[rank], ahead.m_operators[rank]);
        } else if (ahead.m_close < range.m_end) {
            m_errors += UNBALANCED;
        } else if (!expression_has_multiple_terms) {
            write_operand(range);
        } else if (ahead.m_balance != m_ahead[range.m_end].m_balance) {
            m_errors.append(UNBALANCED).append(BAD_TERM);
        } else {
            write_operation(range, OPERATORS[rank], ahead.m_operators[rank]);
        }
    }

    // The rank of the operator that ends the range's first subexpression: the loosest one outside parentheses.
    size_t get_first_subexpression(RANGE range) const {
        const auto& positions = m_ahead[range.m_begin].m_operators;
        const auto found = std::ranges::find_if(positions, [&](size_t position) { return position < range.m_end; });
        return static_cast<size_t>(found - positions.begin());
    }

    void write_operation(RANGE range, const OPERATOR& infix, size_t split) {
        const RANGE left{range.m_begin, split};
        const RANGE right{split + 1, range.m_end};
        if (left.size() == 0) {
            m_errors += MISSING_LEFT;
        } else if (left.size() > 1 || m_tokens[left.m_begin].m_type != BP_TOKEN_TIME) {
            open_call(infix.m_word, right);
            m_pending.insert(m_pending.end(), {',', left});
        } else if (infix.m_time_word != nullptr) {
            open_call(infix.m_time_word, right);
        } else {
            m_errors += ILLEGAL_TIME;
            open_call("", right);
        }
    }

    void write_operand(RANGE range) {
        const BP_TOKEN& first = m_tokens[range.m_begin];
        if (first.m_type == BP_TOKEN_NOT) {
            open_call("NOT(", {range.m_begin + 1, range.m_end});
        } else if (first.m_type == BP_TOKEN_OPEN_PAREN) {
            write_group(range);
        } else {
            if (range.size() > 1) {
                m_errors += BAD_SYMBOLS;
            }
            write_term(first);
        }
    }

    void write_group(RANGE range) {
        if (m_tokens[range.m_end - 1].m_type != BP_TOKEN_CLOSE_PAREN) {
            m_errors += UNMATCHED;
        }
        if (range.size() == 2) {
            m_errors += EMPTY_GROUP;
        } else if (range.size() > 2) {
            m_pending.push_back(RANGE{range.m_begin + 1, range.m_end - 1});
        }
    }

    void write_term(const BP_TOKEN& term) {
        if (term.m_type == BP_TOKEN_TIME) {
            m_errors += ILLEGAL_TIME;
        } else if (term.m_type == BP_TOKEN_VALUE) {
            m_output += m_terms[term.m_text];
        } else {
            m_output.append(term.m_type == BP_TOKEN_HPATH ? "HPATH(" : "BUS(").append(m_terms[term.m_text]).append(")");
        }
    }

    // Writes the word now, and leaves its last argument and its ")" for later.
    void open_call(const char* word, RANGE last_argument) {
        m_output += word;
        m_pending.insert(m_pending.end(), {')', RIGHT_SIDE{last_argument}});
    }

    const std::vector<BP_TOKEN> m_tokens;
    const std::vector<std::string> m_terms;
    const std::vector<LOOKAHEAD> m_ahead;
    std::vector<STEP> m_pending;  // the next step is at the back
    std::string m_output;
    std::string& m_errors;
};

}  // namespace

bool GEN_BP_PARSER::parse_string(std::string* text) {
    *text = PREFIX_WRITER(tokenize_string(*text), m_errors).parse_token_list();
    return !m_errors.empty();
}

void GEN_BP_PARSER::get_last_error(std::string* text) const {
    *text = m_errors;
}
