#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "tov/dcl/filter/dcl_expr.h"

// Assembles a tree from what the parser reports, operands before their operator. It owns every node until the tree is
// released, so a parse that fails leaves nothing behind.
class DCL_EXPR_BUILDER {
public:
    // The three parts of a comparison, in the order of the text. The last one makes it an operand.
    void set_property(std::string_view name) { m_property = name; }
    void set_operator(DCL_EXPR_OP_TYPE op) { m_op = op; }
    void add_integer_comparison(std::string_view digits);
    void add_real_comparison(std::string_view digits);
    void add_text_comparison(std::string_view text) { add_comparison(std::string(text)); }

    // Replace the latest operand, or the latest two, by a new one.
    void negate();
    void join(DCL_EXPR_OP_TYPE op);

    // False when the expression nests too deeply.
    [[nodiscard]] bool enter_level();
    void leave_level() { --m_depth; }

    // Hands over the latest operand, which after a whole expression is its root.
    [[nodiscard]] DCL_EXPR_NODE* release();

private:
    void add_comparison(const DCL_EXPR_REL_NODE::LITERAL& literal);

    std::vector<std::unique_ptr<DCL_EXPR_NODE>> m_operands;
    std::string m_property;
    DCL_EXPR_OP_TYPE m_op{};
    int m_depth = 0;
};
