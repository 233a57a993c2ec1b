// The prefix tree behind the completion store.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

// A word is spelt out node by node only for its first few characters. Its rest stays in one piece, the tail, until a
// second word comes the same way. A node with a tail has no children.
class YTCL_COMPLETION_NODE {
public:
    // Adds a word below this node, spelling out `depth` characters (at least one).
    void insert(std::string_view word, size_t depth);

    // The longest common start of the words that start with the prefix, or "".
    std::string complete(std::string_view prefix) const;

    // Appends the words that start with the prefix, but stops soon after `out` holds more than `limit`.
    void list(std::string_view prefix, std::vector<std::string>& out, size_t limit) const;

private:
    // The last node on the way of `text`, from whose front the characters walked are removed.
    const YTCL_COMPLETION_NODE& descend(std::string_view& text) const;

    void collect(const std::string& text, std::vector<std::string>& out, size_t limit) const;

    std::map<char, YTCL_COMPLETION_NODE> m_children;
    std::string m_tail;
    bool m_terminal = false;  // a word ends here
};
