#include "tov/dcl/filter/dcl_expr.h"

#include <algorithm>
#include <array>
#include <utility>

#include "tov/dcl/dcl_check.h"

namespace {

std::unique_ptr<DCL_EXPR_NODE> copy_of(const std::unique_ptr<DCL_EXPR_NODE>& node) {
    return node ? node->clone() : nullptr;
}

}  // namespace

DCL_EXPR_NODE::~DCL_EXPR_NODE() = default;

const char* DCL_EXPR_NODE::op_str(DCL_EXPR_OP_TYPE op) {
    static constexpr std::array SYMBOLS{"==", "!=", "=~", "!~", ">", "<", ">=", "<=", "&&", "||", "!"};
    return op >= DCL_EXPR_OP_EQ && op <= DCL_EXPR_OP_NOT ? SYMBOLS[op - DCL_EXPR_OP_EQ] : "unknown";
}

std::unique_ptr<DCL_EXPR_NODE> DCL_EXPR_NODE::clone() const {
    DCL_FAIL("This kind of node cannot be copied");
}

DCL_EXPR_AND_OR_NODE::DCL_EXPR_AND_OR_NODE(DCL_EXPR_NODE* lhs, DCL_EXPR_OP_TYPE op, DCL_EXPR_NODE* rhs) : m_op(op) {
    add_node(lhs);
    add_node(rhs);
}

DCL_EXPR_AND_OR_NODE::DCL_EXPR_AND_OR_NODE(const DCL_EXPR_AND_OR_NODE& other) : DCL_EXPR_NODE(other), m_op(other.m_op) {
    std::ranges::transform(other.m_nodes, std::back_inserter(m_nodes), copy_of);
}

DCL_EXPR_AND_OR_NODE& DCL_EXPR_AND_OR_NODE::operator=(const DCL_EXPR_AND_OR_NODE& other) {
    DCL_EXPR_AND_OR_NODE copy(other);
    DCL_EXPR_NODE::operator=(copy);
    m_op = copy.m_op;
    m_nodes = std::move(copy.m_nodes);
    return *this;
}

DCL_EXPR_NODE* DCL_EXPR_AND_OR_NODE::new_node(DCL_EXPR_NODE* lhs, DCL_EXPR_OP_TYPE op, DCL_EXPR_NODE* rhs) {
    if (lhs->is_and_or_node()) {
        auto* lhs_and_or = dynamic_cast<DCL_EXPR_AND_OR_NODE*>(lhs);
        DCL_CHECK(lhs_and_or);
        if (lhs_and_or->m_op == op) {
            lhs_and_or->add_node(rhs);
            return lhs;
        }
    }
    return new DCL_EXPR_AND_OR_NODE(lhs, op, rhs);
}

bool DCL_EXPR_AND_OR_NODE::eval(const DCL_STRING_ID& id, const GETTER& getter) const {
    const auto holds = [&](const auto& node) { return node->eval(id, getter); };
    return (m_op == DCL_EXPR_OP_AND && std::ranges::all_of(m_nodes, holds)) ||
           (m_op == DCL_EXPR_OP_OR && std::ranges::any_of(m_nodes, holds));
}

std::string DCL_EXPR_AND_OR_NODE::info() const {
    std::string text = "(";
    for (const auto& node : m_nodes) {
        if (&node != &m_nodes.front()) {
            text.append(" ").append(op_str(m_op)).append(" ");
        }
        text += node->info();
    }
    return text + ')';
}

std::unique_ptr<DCL_EXPR_NODE> DCL_EXPR_AND_OR_NODE::clone() const {
    return std::make_unique<DCL_EXPR_AND_OR_NODE>(*this);
}

DCL_EXPR_NEG_NODE::DCL_EXPR_NEG_NODE(const DCL_EXPR_NEG_NODE& other)
    : DCL_EXPR_NODE(other), m_node(copy_of(other.m_node)) {}

DCL_EXPR_NEG_NODE& DCL_EXPR_NEG_NODE::operator=(const DCL_EXPR_NEG_NODE& other) {
    DCL_EXPR_NODE::operator=(other);
    m_node = copy_of(other.m_node);
    return *this;
}

std::unique_ptr<DCL_EXPR_NODE> DCL_EXPR_NEG_NODE::clone() const {
    return std::make_unique<DCL_EXPR_NEG_NODE>(*this);
}
