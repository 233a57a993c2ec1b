#include <fmt/core.h>

#include <boost/variant/apply_visitor.hpp>
#include <cmath>

#include "tov/dcl/filter/dcl_expr.h"
#include "tov/dcl/text/dcl_string_match.h"

namespace {

constexpr char QUOTE = '"';

// Numbers that are closer than this are equal. Two integers never are.
constexpr double TOLERANCE = 0.00001;

bool is_pattern_operator(DCL_EXPR_OP_TYPE op) {
    return op == DCL_EXPR_OP_MATCH || op == DCL_EXPR_OP_NOT_MATCH;
}

// False for an operator that does not order.
template <class T>
bool is_in_order(const T& a, DCL_EXPR_OP_TYPE op, const T& b) {
    switch (op) {
        case DCL_EXPR_OP_GT:
            return a > b;
        case DCL_EXPR_OP_LT:
            return a < b;
        case DCL_EXPR_OP_GE:
            return a >= b;
        case DCL_EXPR_OP_LE:
            return a <= b;
        default:
            return false;
    }
}

// REAL holds the number exactly. A number matches no pattern, and no comparison with a text literal is true.
template <class REAL>
bool compare_number(REAL number, DCL_EXPR_OP_TYPE op, const DCL_VALUE& literal) {
    const int* integer = literal.get_if<int>();
    const double* real = integer ? nullptr : literal.get_if<double>();
    if (!integer && !real) {
        return false;
    }
    const REAL other = integer ? *integer : *real;
    if (op == DCL_EXPR_OP_EQ || op == DCL_EXPR_OP_NE) {
        return (std::abs(number - other) < TOLERANCE) == (op == DCL_EXPR_OP_EQ);
    }
    return op == DCL_EXPR_OP_NOT_MATCH || is_in_order(number, op, other);
}

}  // namespace

DCL_EXPR_REL_NODE::DCL_EXPR_REL_NODE(const std::string& name, DCL_EXPR_OP_TYPE op, const LITERAL& value)
    : m_prop(name.size() > 1 && name.front() == '@' ? name.substr(1) : name), m_op(op) {
    set_value(value);
}

bool DCL_EXPR_REL_NODE::eval(const DCL_STRING_ID& id, const GETTER& getter) const {
    return is_a_match(getter(id, m_prop));
}

std::string DCL_EXPR_REL_NODE::info() const {
    const char* quote = m_value.type() == DCL_TYPE_ENUM::STRING ? "\"" : "";
    return fmt::format("{} {} {}{}{}", m_prop, op_str(m_op), quote, get_str_value(m_value), quote);
}

std::unique_ptr<DCL_EXPR_NODE> DCL_EXPR_REL_NODE::clone() const {
    return std::make_unique<DCL_EXPR_REL_NODE>(*this);
}

void DCL_EXPR_REL_NODE::set_value(const LITERAL& value) {
    const auto* text = boost::get<std::string>(&value);
    if (text && text->size() >= 2 && text->front() == QUOTE && text->back() == QUOTE) {
        m_value = text->substr(1, text->size() - 2);
    } else {
        boost::apply_visitor([this](const auto& literal) { m_value = literal; }, value);
    }
    m_value_text = get_str_value(m_value);
}

bool DCL_EXPR_REL_NODE::is_a_match(const boost::optional<DCL_VALUE>& property) const {
    using enum DCL_TYPE_ENUM;
    if (!property) {
        return false;
    }
    switch (property->type()) {
        case INT:
            return compare_number<double>(property->get_value<int32_t>(), m_op, m_value);
        case UINT:
            return compare_number<double>(property->get_value<uint32_t>(), m_op, m_value);
        case FLOAT:
            return compare_number<double>(property->get_value<float>(), m_op, m_value);
        case DOUBLE:
            return compare_number<double>(property->get_value<double>(), m_op, m_value);
        case STRING:
            return is_a_text_match(*property->get_if<std::string>());
        case INT64:
        case UINT64:
            // Wide integers can be matched against patterns too.
            if (m_value.type() == STRING || is_pattern_operator(m_op)) {
                break;
            }
            return property->type() == INT64
                       ? compare_number<long double>(property->get_value<int64_t>(), m_op, m_value)
                       : compare_number<long double>(property->get_value<uint64_t>(), m_op, m_value);
        case BOOL:
        case BYTE_ARRAY:
            break;
    }
    return is_a_text_match(get_str_value(*property));
}

bool DCL_EXPR_REL_NODE::is_a_text_match(const std::string& text) const {
    const bool wants_match = m_op == DCL_EXPR_OP_EQ || m_op == DCL_EXPR_OP_MATCH;
    if (wants_match || m_op == DCL_EXPR_OP_NE || m_op == DCL_EXPR_OP_NOT_MATCH) {
        return dcl_string_match(text, m_value_text, get_nocase(), /*exact=*/false) == wants_match;
    }
    return is_in_order(text, m_op, m_value_text);
}
