#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Follows the braces, quotes and brackets of a Tcl command as it arrives, without keeping or rescanning its text.
// It ignores comments and variable names, so where the text is at hand Tcl has the last word.
class IPC_TCL_NESTING {
public:
    void feed(std::string_view text);
    bool is_closed() const { return m_brace_depth == 0 && m_open.empty() && !m_escaped; }

private:
    void feed_unbraced(char c);

    size_t m_brace_depth = 0;
    std::string m_open;  // the quotes and brackets, outermost first
    bool m_escaped = false;
    bool m_at_word_start = true;
};
