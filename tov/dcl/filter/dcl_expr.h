// Filter expressions: small formulas over the properties of one design object.
//
//     const std::unique_ptr<DCL_EXPR_NODE> filter(DCL_EXPR_NODE::parse("name =~ clk* && fanout > 10"));
//     if (filter && filter->eval(id, get_property)) {
//         ...
//     }
//
// A node owns its operands, so a tree is freed by deleting its root; a copy of a node is a copy of its whole tree.
// Several threads may parse at once, and evaluate one tree at once if the getter allows it.
// docs/tov_dcl.md describes the language.
#pragma once

#include <boost/optional/optional.hpp>
#include <boost/variant/variant.hpp>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tov/dcl/dcl_export.h"
#include "tov/dcl/value/dcl_value_sys.h"

class DCL_STRING_ID;

enum DCL_EXPR_OP_TYPE : int {
    DCL_EXPR_OP_EQ = 1,
    DCL_EXPR_OP_NE,
    DCL_EXPR_OP_MATCH,
    DCL_EXPR_OP_NOT_MATCH,
    DCL_EXPR_OP_GT,
    DCL_EXPR_OP_LT,
    DCL_EXPR_OP_GE,
    DCL_EXPR_OP_LE,
    DCL_EXPR_OP_AND,
    DCL_EXPR_OP_OR,
    DCL_EXPR_OP_NOT
};

class DCL_EXPORT DCL_EXPR_NODE {
public:
    // Gives the named property of an object, or nothing when the object has no such property.
    using GETTER = std::function<boost::optional<DCL_VALUE>(const DCL_STRING_ID& id, const std::string& property)>;

    // A new tree, which the caller owns; null for a null or invalid text, or one that nests more than 256 levels deep.
    // A comparison that lacks its operator or value is also mentioned on standard output.
    [[nodiscard]] static DCL_EXPR_NODE* parse(const std::string& text);
    [[nodiscard]] static DCL_EXPR_NODE* parse(const char* text);

    // The operator's symbol, or "unknown".
    static const char* op_str(DCL_EXPR_OP_TYPE op);

    DCL_EXPR_NODE() = default;
    DCL_EXPR_NODE(const DCL_EXPR_NODE&) = default;
    DCL_EXPR_NODE& operator=(const DCL_EXPR_NODE&) = default;
    virtual ~DCL_EXPR_NODE();

    virtual bool is_and_or_node() const { return false; }

    // Whether the object satisfies the node. The getter is called once for each comparison that is reached.
    virtual bool eval(const DCL_STRING_ID& id, const GETTER& getter) const = 0;

    // A text for display. It need not parse back into the same tree.
    virtual std::string info() const = 0;

    // A copy of the most derived object. A class of your own must override this to be copied as an operand.
    [[nodiscard]] virtual std::unique_ptr<DCL_EXPR_NODE> clone() const;

    // Makes this node's own wildcard match ignore letter case. Operands are not affected.
    bool get_nocase() const { return m_nocase; }
    void set_nocase(bool nocase) { m_nocase = nocase; }

    // Kept for the caller; evaluation does not look at it.
    bool get_exact() const { return m_exact; }
    void set_exact(bool exact) { m_exact = exact; }

private:
    bool m_nocase = false;
    bool m_exact = false;
};

// Compares one property with a literal. Without that property the comparison is false, whatever the operator.
class DCL_EXPORT DCL_EXPR_REL_NODE : public DCL_EXPR_NODE {
public:
    using LITERAL = boost::variant<int, double, std::string>;

    // Has no operator and is always false.
    DCL_EXPR_REL_NODE() = default;

    // The name loses a leading "@", and a text literal the double quotes around it.
    DCL_EXPR_REL_NODE(const std::string& name, DCL_EXPR_OP_TYPE op, const LITERAL& value);

    // The text by which a value is matched against a pattern.
    static std::string get_str_value(const DCL_VALUE& value) { return value.to_string(); }

    bool eval(const DCL_STRING_ID& id, const GETTER& getter) const override;
    std::string info() const override;
    std::unique_ptr<DCL_EXPR_NODE> clone() const override;

private:
    void set_value(const LITERAL& value);
    bool is_a_match(const boost::optional<DCL_VALUE>& property) const;
    bool is_a_text_match(const std::string& text) const;

    std::string m_prop;
    DCL_EXPR_OP_TYPE m_op{};
    DCL_VALUE m_value;
    std::string m_value_text;  // made once, not for every object
};

// Joins operands with DCL_EXPR_OP_AND or DCL_EXPR_OP_OR and evaluates them only until the result is certain.
// With any other operator it is false. It takes over every operand that it is given; none may be null.
class DCL_EXPORT DCL_EXPR_AND_OR_NODE : public DCL_EXPR_NODE {
public:
    DCL_EXPR_AND_OR_NODE(DCL_EXPR_NODE* lhs, DCL_EXPR_OP_TYPE op, DCL_EXPR_NODE* rhs);
    DCL_EXPR_AND_OR_NODE(const DCL_EXPR_AND_OR_NODE& other);
    DCL_EXPR_AND_OR_NODE& operator=(const DCL_EXPR_AND_OR_NODE& other);

    // Returns the node that now owns both: `lhs` itself when it is already a chain of this operator.
    [[nodiscard]] static DCL_EXPR_NODE* new_node(DCL_EXPR_NODE* lhs, DCL_EXPR_OP_TYPE op, DCL_EXPR_NODE* rhs);

    void add_node(DCL_EXPR_NODE* node) { m_nodes.emplace_back(node); }

    bool is_and_or_node() const override { return true; }
    bool eval(const DCL_STRING_ID& id, const GETTER& getter) const override;
    std::string info() const override;
    std::unique_ptr<DCL_EXPR_NODE> clone() const override;

private:
    DCL_EXPR_OP_TYPE m_op;
    std::vector<std::unique_ptr<DCL_EXPR_NODE>> m_nodes;
};

// Negates its operand, which it takes over and which may not be null.
class DCL_EXPORT DCL_EXPR_NEG_NODE : public DCL_EXPR_NODE {
public:
    explicit DCL_EXPR_NEG_NODE(DCL_EXPR_NODE* node) : m_node(node) {}
    DCL_EXPR_NEG_NODE(const DCL_EXPR_NEG_NODE& other);
    DCL_EXPR_NEG_NODE& operator=(const DCL_EXPR_NEG_NODE& other);

    [[nodiscard]] static DCL_EXPR_NODE* new_node(DCL_EXPR_NODE* node) { return new DCL_EXPR_NEG_NODE(node); }

    bool eval(const DCL_STRING_ID& id, const GETTER& getter) const override { return !m_node->eval(id, getter); }
    std::string info() const override { return op_str(DCL_EXPR_OP_NOT) + m_node->info(); }
    std::unique_ptr<DCL_EXPR_NODE> clone() const override;

private:
    std::unique_ptr<DCL_EXPR_NODE> m_node;
};
