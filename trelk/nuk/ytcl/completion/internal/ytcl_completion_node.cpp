#include "trelk/nuk/ytcl/completion/internal/ytcl_completion_node.h"

#include <utility>

#include "trelk/nuk/ytcl/internal/ytcl_check.h"

namespace {

constexpr size_t SPLIT_DEPTH = 2;  // how much more is spelt out where two words meet

}  // namespace

void YTCL_COMPLETION_NODE::insert(std::string_view word, size_t depth) {
    YTCL_CHECK_TEXT(depth > 0, "Depth cannot be less or equal than 0.");
    if (word.empty()) {
        m_terminal = true;
        return;
    }
    YTCL_COMPLETION_NODE& child = m_children[word.front()];
    const std::string_view rest = word.substr(1);
    if (!child.m_tail.empty()) {
        child.insert(std::exchange(child.m_tail, {}), SPLIT_DEPTH);
        child.insert(rest, SPLIT_DEPTH);
    } else if (depth > 1) {
        child.insert(rest, depth - 1);
    } else if (rest.empty() || !child.m_children.empty()) {
        child.insert(rest, SPLIT_DEPTH);
    } else {
        child.m_tail = rest;
    }
}

std::string YTCL_COMPLETION_NODE::complete(std::string_view prefix) const {
    std::string_view rest = prefix;
    const YTCL_COMPLETION_NODE* node = &descend(rest);
    std::string text(prefix);
    if (!rest.empty()) {
        return node->m_tail.starts_with(rest) ? text + node->m_tail.substr(rest.size()) : std::string();
    }
    while (node->m_children.size() == 1 && !node->m_terminal) {
        const auto& [character, child] = *node->m_children.begin();
        text += character;
        node = &child;
    }
    return node->m_terminal ? text : text + node->m_tail;
}

void YTCL_COMPLETION_NODE::list(std::string_view prefix, std::vector<std::string>& out, size_t limit) const {
    std::string_view rest = prefix;
    const YTCL_COMPLETION_NODE& node = descend(rest);
    if (rest.empty()) {
        node.collect(std::string(prefix), out, limit);
    } else if (node.m_tail.starts_with(rest)) {
        out.push_back(std::string(prefix) + node.m_tail.substr(rest.size()));
    }
}

const YTCL_COMPLETION_NODE& YTCL_COMPLETION_NODE::descend(std::string_view& text) const {
    const auto child = text.empty() ? m_children.end() : m_children.find(text.front());
    if (child == m_children.end()) {
        return *this;
    }
    text.remove_prefix(1);
    return child->second.descend(text);
}

void YTCL_COMPLETION_NODE::collect(const std::string& text, std::vector<std::string>& out, size_t limit) const {
    if (!m_tail.empty()) {
        out.push_back(text + m_tail);
    }
    if (m_terminal) {
        out.push_back(text);
    }
    for (const auto& [character, child] : m_children) {
        if (out.size() > limit) {
            return;
        }
        child.collect(text + character, out, limit);
    }
}
