#pragma once

#include <boost/iterator/iterator_facade.hpp>
#include <vector>

// Yields a pointer to every node below a start node: each before its own descendants, and of siblings the last first.
// NODE is DCL_NODE or const DCL_NODE. It does not recurse, so a tree may be of any depth.
template <class NODE>
class DCL_NODE_DESCENDANT_ITERATOR
    : public boost::iterator_facade<DCL_NODE_DESCENDANT_ITERATOR<NODE>, NODE*, boost::forward_traversal_tag, NODE*> {
public:
    // The end.
    DCL_NODE_DESCENDANT_ITERATOR() = default;

    explicit DCL_NODE_DESCENDANT_ITERATOR(NODE& start) : m_current(&start) { increment(); }

private:
    friend class boost::iterator_core_access;

    NODE* dereference() const { return m_current; }
    bool equal(const DCL_NODE_DESCENDANT_ITERATOR& other) const { return m_current == other.m_current; }

    void increment() {
        for (const auto& child : m_current->get_child_iter_range()) {
            if (child) {
                m_pending.push_back(child.get());
            }
        }
        if (m_pending.empty()) {
            m_current = nullptr;
        } else {
            m_current = m_pending.back();
            m_pending.pop_back();
        }
    }

    NODE* m_current = nullptr;
    std::vector<NODE*> m_pending;
};
