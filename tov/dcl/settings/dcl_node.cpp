#include "tov/dcl/settings/dcl_node.h"

#include <algorithm>
#include <boost/algorithm/string/join.hpp>
#include <boost/range/adaptor/filtered.hpp>
#include <boost/range/adaptor/transformed.hpp>
#include <iterator>
#include <utility>

#include "tov/dcl/dcl_check.h"

namespace {

bool is_group(const DCL_NODE* node) {
    return node->has_any_child();
}

bool is_key(const DCL_NODE* node) {
    return !node->has_any_child();
}

DCL_PATH path_of(const DCL_NODE* node) {
    DCL_CHECK(node);
    return node->get_path();
}

std::pair<DCL_PATH, DCL_VALUE> path_and_value_of(const DCL_NODE* node) {
    return {path_of(node), node->get_value()};
}

template <class ELEMENT>
DCL_NODE::VIEW<ELEMENT> view_below(const DCL_NODE& node, bool (*select)(const DCL_NODE*),
                                   ELEMENT (*project)(const DCL_NODE*)) {
    return node.get_descendant_iter_range() | boost::adaptors::filtered(select) | boost::adaptors::transformed(project);
}

bool look_alike(const DCL_NODE* a, const DCL_NODE* b) {
    return a->get_child_count() == b->get_child_count() && a->get_name() == b->get_name() &&
           a->get_value() == b->get_value();
}

}  // namespace

DCL_NODE::DCL_NODE(std::string_view name) : DCL_NODE(name, std::string(null_marker)) {}

DCL_NODE::DCL_NODE(std::string_view name, const DCL_VALUE& value) : m_name(name), m_value(value) {
    DCL_CHECK(!m_name.empty());
}

// The new node owns what it took, but nothing owns it: it is a root. The source keeps its name, since a child must
// have one, and is left with the null value and no children.
DCL_NODE::DCL_NODE(DCL_NODE&& other) noexcept
    : m_name(other.m_name),
      m_value(std::exchange(other.m_value, DCL_VALUE(std::string(null_marker)))),
      m_children(std::move(other.m_children)) {
    other.m_children.clear();
    adopt_children();
}

// The node stays where it is: the parent that owns it stays its parent, and a root stays a root. It takes the
// source's name, unless it is a child and the source a root without one.
DCL_NODE& DCL_NODE::operator=(DCL_NODE&& other) noexcept {
    // A node that took over the children of one of its ancestors would hold itself among its descendants.
    DCL_CHECK(!is_below(other));
    if (&other == this) {
        return *this;
    }
    // The source may be one of the descendants that are about to be destroyed, so it is emptied into a node of
    // our own first.
    DCL_NODE source(std::move(other));
    if (!source.m_name.empty() || m_parent == nullptr) {
        m_name = std::move(source.m_name);
    }
    m_value = std::move(source.m_value);
    m_children.swap(source.m_children);
    adopt_children();
    return *this;
}

// Takes the tree apart here, since one destructor call inside another would overflow the stack in a deep one.
DCL_NODE::~DCL_NODE() {
    while (!m_children.empty()) {
        const std::unique_ptr<DCL_NODE> child = std::move(m_children.back());
        m_children.pop_back();
        if (child) {
            std::ranges::move(child->m_children, std::back_inserter(m_children));
        }
    }
}

DCL_NODE* DCL_NODE::add(const DCL_PATH& path) {
    DCL_NODE* current = this;
    for (const std::string& name : path.iter_range()) {
        DCL_NODE* child = current->find_child(name);
        current = child ? child : current->add_child(name);
        DCL_CHECK(current != this);
    }
    return current;
}

DCL_NODE* DCL_NODE::add(const DCL_PATH& path, const DCL_VALUE& value) {
    DCL_NODE* node = add(path);
    node->set_value(value);
    return node;
}

DCL_NODE* DCL_NODE::add(const DCL_PATH& path, std::string_view name, const DCL_VALUE& value) {
    return add(path)->add_child(name, value);
}

DCL_NODE* DCL_NODE::add_child(std::string_view name) {
    return add_child(std::unique_ptr<DCL_NODE>(new DCL_NODE(name)));
}

DCL_NODE* DCL_NODE::add_child(std::string_view name, const DCL_VALUE& value) {
    return add_child(std::unique_ptr<DCL_NODE>(new DCL_NODE(name, value)));
}

DCL_NODE* DCL_NODE::find(const DCL_PATH& path) {
    return const_cast<DCL_NODE*>(std::as_const(*this).find(path));
}

const DCL_NODE* DCL_NODE::find(const DCL_PATH& path) const {
    const DCL_NODE* current = this;
    for (const std::string& name : path.iter_range()) {
        current = current->find_child(name);
        if (!current) {
            break;
        }
        DCL_CHECK(current != this);
    }
    return current;
}

DCL_NODE* DCL_NODE::find_child(std::string_view name) {
    return const_cast<DCL_NODE*>(std::as_const(*this).find_child(name));
}

const DCL_NODE* DCL_NODE::find_child(std::string_view name) const {
    const auto child = std::ranges::find_if(m_children, [&](const auto& node) { return node && node->m_name == name; });
    return child == m_children.end() ? nullptr : child->get();
}

void DCL_NODE::set_name(std::string_view name) {
    DCL_CHECK(!name.empty());
    m_name = name;
}

bool DCL_NODE::has_null_value() const {
    return m_value.to_string() == null_marker;
}

DCL_PATH DCL_NODE::get_path() const {
    DCL_PATH path;
    for (const DCL_NODE* node = this; node && !node->m_name.empty(); node = node->m_parent) {
        path += node->m_name;
    }
    std::ranges::reverse(path.iter_range());
    return path;
}

std::string DCL_NODE::get_path_str() const {
    return boost::join(get_path().iter_range(), path_sep);
}

boost::iterator_range<DCL_NODE_DESCENDANT_ITERATOR<DCL_NODE>> DCL_NODE::get_descendant_iter_range() {
    using ITERATOR = DCL_NODE_DESCENDANT_ITERATOR<DCL_NODE>;
    return {ITERATOR(*this), ITERATOR()};
}

boost::iterator_range<DCL_NODE_DESCENDANT_ITERATOR<const DCL_NODE>> DCL_NODE::get_descendant_iter_range() const {
    using ITERATOR = DCL_NODE_DESCENDANT_ITERATOR<const DCL_NODE>;
    return {ITERATOR(*this), ITERATOR()};
}

DCL_NODE::PATH_RANGE DCL_NODE::get_group_path_iter_range() const {
    return view_below(*this, is_group, path_of);
}

DCL_NODE::PATH_RANGE DCL_NODE::get_key_path_iter_range() const {
    return view_below(*this, is_key, path_of);
}

DCL_NODE::PATH_VALUE_RANGE DCL_NODE::get_key_path_value_iter_range() const {
    return view_below(*this, is_key, path_and_value_of);
}

// The order of the walk and the number of children of each node fix a tree's shape.
bool DCL_NODE::operator==(const DCL_NODE& other) const {
    const auto ours = get_descendant_iter_range();
    const auto theirs = other.get_descendant_iter_range();
    return look_alike(this, &other) && std::equal(ours.begin(), ours.end(), theirs.begin(), theirs.end(), look_alike);
}

DCL_NODE* DCL_NODE::add_child(std::unique_ptr<DCL_NODE> node) {
    if (!node) {
        return nullptr;
    }
    node->set_parent(this);
    return m_children.emplace_back(std::move(node)).get();
}

void DCL_NODE::set_parent(DCL_NODE* parent) {
    DCL_CHECK(parent != this);
    m_parent = parent;
}

void DCL_NODE::adopt_children() {
    for (const auto& child : m_children) {
        if (child) {
            child->set_parent(this);
        }
    }
}

bool DCL_NODE::is_below(const DCL_NODE& node) const {
    const DCL_NODE* ancestor = m_parent;
    while (ancestor && ancestor != &node) {
        ancestor = ancestor->m_parent;
    }
    return ancestor != nullptr;
}
