#pragma once

#include <boost/range/any_range.hpp>
#include <boost/range/iterator_range_core.hpp>
#include <concepts>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tov/dcl/dcl_export.h"
#include "tov/dcl/settings/dcl_node_descendant_iterator.h"
#include "tov/dcl/settings/dcl_path.h"
#include "tov/dcl/value/dcl_value_sys.h"

// A string, a view or a character pointer. Overloads that take one never compete with those for a value or a path.
template <class T>
concept DCL_TEXT = std::convertible_to<const T&, std::string_view>;

// A named node that carries one value and owns an ordered list of children.
// A node with children is a group, one without is a key.
//
// Siblings may share a name, and a lookup takes the first. An empty name is an internal error; only a root has one.
// The returned nodes stay the tree's own and live as long as it does. Several threads may read a tree at once, but a
// change needs all of it for itself.
class DCL_EXPORT DCL_NODE {
public:
    using CHILDREN = std::vector<std::unique_ptr<DCL_NODE>>;

    // Computes its elements while it is walked, so the tree must outlive it.
    template <class ELEMENT>
    using VIEW = boost::any_range<ELEMENT, boost::forward_traversal_tag, ELEMENT>;
    using PATH_RANGE = VIEW<DCL_PATH>;
    using PATH_VALUE_RANGE = VIEW<std::pair<DCL_PATH, DCL_VALUE>>;

    // The text that a node holds until it is given a value.
    static constexpr const char* null_marker = "_null_";

    // A root.
    DCL_NODE() = default;

    // Both take over the name, the value and the children; the source keeps its name, with the null value and no
    // children. A node made by moving is a root. One assigned to keeps its own parent, and its own name when it is a
    // child and the source a root without one.
    DCL_NODE(DCL_NODE&& other) noexcept;
    DCL_NODE& operator=(DCL_NODE&& other) noexcept;
    ~DCL_NODE();

    // The node at the path, which is created, with those above it, where it is missing. The empty path is this node.
    DCL_NODE* add(const DCL_PATH& path);
    DCL_NODE* add(const DCL_PATH& path, const DCL_VALUE& value);

    // A new child of the node at the path.
    DCL_NODE* add(const DCL_PATH& path, std::string_view name, const DCL_VALUE& value);
    DCL_NODE* add(const DCL_PATH& path, std::string_view name, const DCL_TEXT auto& text) {
        return add(path)->add_child(name, text);
    }

    // A new last child, even when one of that name exists.
    DCL_NODE* add_child(std::string_view name);
    DCL_NODE* add_child(std::string_view name, const DCL_VALUE& value);
    DCL_NODE* add_child(std::string_view name, const DCL_TEXT auto& text) {
        return add_child(name, DCL_VALUE(std::string(text)));
    }

    // Null when there is no such node.
    DCL_NODE* find(const DCL_PATH& path);
    const DCL_NODE* find(const DCL_PATH& path) const;
    DCL_NODE* find_child(std::string_view name);
    const DCL_NODE* find_child(std::string_view name) const;

    const std::string& get_name() const { return m_name; }
    void set_name(std::string_view name);

    const DCL_VALUE& get_value() const { return m_value; }
    DCL_TYPE_ENUM get_value_type() const { return m_value.type(); }
    void set_value(const DCL_VALUE& value) { m_value = value; }
    void set_value(const DCL_TEXT auto& text) { m_value = std::string(text); }
    bool has_null_value() const;

    DCL_NODE* get_parent() { return m_parent; }
    const DCL_NODE* get_parent() const { return m_parent; }

    bool has_any_child() const { return !m_children.empty(); }
    uint64_t get_child_count() const { return m_children.size(); }

    // Adding a child to this node invalidates the range. The pointers in it are not to be reset.
    boost::iterator_range<CHILDREN::iterator> get_child_iter_range() { return m_children; }
    boost::iterator_range<CHILDREN::const_iterator> get_child_iter_range() const { return m_children; }

    // From the root down to this node.
    DCL_PATH get_path() const;
    std::string get_path_str() const;

    boost::iterator_range<DCL_NODE_DESCENDANT_ITERATOR<DCL_NODE>> get_descendant_iter_range();
    boost::iterator_range<DCL_NODE_DESCENDANT_ITERATOR<const DCL_NODE>> get_descendant_iter_range() const;

    // The groups or the keys among the descendants, in the same order. The paths start at the root.
    PATH_RANGE get_group_path_iter_range() const;
    PATH_RANGE get_key_path_iter_range() const;
    PATH_VALUE_RANGE get_key_path_value_iter_range() const;

    // Equal names, values and children, in order. The parents do not count.
    bool operator==(const DCL_NODE& other) const;

private:
    static constexpr const char* path_sep = ":";

    explicit DCL_NODE(std::string_view name);
    DCL_NODE(std::string_view name, const DCL_VALUE& value);

    DCL_NODE* add_child(std::unique_ptr<DCL_NODE> node);
    void set_parent(DCL_NODE* parent);
    void adopt_children();
    bool is_below(const DCL_NODE& node) const;

    std::string m_name;
    DCL_VALUE m_value = std::string(null_marker);
    DCL_NODE* m_parent = nullptr;
    CHILDREN m_children;
};
