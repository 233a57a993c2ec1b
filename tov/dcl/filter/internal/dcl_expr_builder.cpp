#include "tov/dcl/filter/internal/dcl_expr_builder.h"

#include <charconv>
#include <limits>

#include "tov/dcl/internal/dcl_limits.h"

namespace {

// False when the number is out of range.
template <class NUMBER>
bool read_number(std::string_view digits, NUMBER& number) {
    return std::from_chars(digits.data(), digits.data() + digits.size(), number).ec == std::errc();
}

}  // namespace

void DCL_EXPR_BUILDER::add_integer_comparison(std::string_view digits) {
    if (int number = 0; read_number(digits, number)) {
        add_comparison(number);
    } else {
        add_real_comparison(digits);
    }
}

void DCL_EXPR_BUILDER::add_real_comparison(std::string_view digits) {
    double number = 0;
    const bool is_below_one = digits.find_first_not_of("-0") == digits.find('.');
    if (!read_number(digits, number) && !is_below_one) {
        constexpr double HUGE_NUMBER = std::numeric_limits<double>::infinity();
        number = digits.starts_with('-') ? -HUGE_NUMBER : HUGE_NUMBER;
    }
    add_comparison(number);
}

void DCL_EXPR_BUILDER::negate() {
    m_operands.emplace_back(DCL_EXPR_NEG_NODE::new_node(release()));
}

void DCL_EXPR_BUILDER::join(DCL_EXPR_OP_TYPE op) {
    DCL_EXPR_NODE* rhs = release();
    DCL_EXPR_NODE* lhs = release();
    m_operands.emplace_back(DCL_EXPR_AND_OR_NODE::new_node(lhs, op, rhs));
}

bool DCL_EXPR_BUILDER::enter_level() {
    return ++m_depth <= DCL_MAX_NESTING;
}

DCL_EXPR_NODE* DCL_EXPR_BUILDER::release() {
    DCL_EXPR_NODE* node = m_operands.back().release();
    m_operands.pop_back();
    return node;
}

void DCL_EXPR_BUILDER::add_comparison(const DCL_EXPR_REL_NODE::LITERAL& literal) {
    m_operands.push_back(std::make_unique<DCL_EXPR_REL_NODE>(m_property, m_op, literal));
}
