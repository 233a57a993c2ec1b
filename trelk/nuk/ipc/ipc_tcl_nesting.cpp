#include "trelk/nuk/ipc/internal/ipc_tcl_nesting.h"

void IPC_TCL_NESTING::feed(std::string_view text) {
    for (const char c : text) {
        if (m_escaped || c == '\\') {
            m_escaped = !m_escaped;
            m_at_word_start = c == '\n';
        } else if (m_brace_depth == 0) {
            feed_unbraced(c);
        } else if (c == '{') {
            ++m_brace_depth;
        } else if (c == '}') {
            --m_brace_depth;
        }
    }
}

void IPC_TCL_NESTING::feed_unbraced(char c) {
    const bool quoted = m_open.ends_with('"');
    const bool starts_word = m_at_word_start && !quoted;
    if (quoted ? c == '"' : c == ']' && !m_open.empty()) {
        m_open.pop_back();
    } else if (c == '[' || (c == '"' && starts_word)) {
        m_open += c;
    } else if (c == '{' && starts_word) {
        m_brace_depth = 1;
    }
    m_at_word_start = std::string_view(" \t\r\n;[").find(c) != std::string_view::npos;
}
