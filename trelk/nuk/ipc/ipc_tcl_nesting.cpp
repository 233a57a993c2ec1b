#include "trelk/nuk/ipc/internal/ipc_tcl_nesting.h"

#include <utility>

namespace {

// Tcl's blanks between words; a line feed and ';' end a command instead.
bool is_blank(char c) {
    return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r';
}

bool ends_command(char c) {
    return c == '\n' || c == ';';
}

bool is_name_byte(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

}  // namespace

void IPC_TCL_NESTING::feed(std::string_view text) {
    for (const char c : text) {
        byte(c);
    }
}

void IPC_TCL_NESTING::pop() {
    m_at = m_levels.back().at;
    m_levels.pop_back();
}

void IPC_TCL_NESTING::byte(char c) {
    if (m_broken) {
        return;  // Tcl's parser stops at the error
    }
    if (c == '\0') {
        m_unsure = true;  // Tcl is handed the text as a C string
    }
    m_continued = false;
    if (m_escaped) {
        m_escaped = false;
        m_continued = c == '\n';
        escaped(c);
        return;
    }
    if (m_variable != VARIABLE::NONE && in_variable(c)) {
        return;
    }
    if (m_levels.empty() || in_bracket()) {
        in_script(c);
        return;
    }
    switch (m_levels.back().context) {
        case CONTEXT::QUOTE:
            if (c == '"') {
                pop();
                m_at = AT::AFTER_CLOSE;
            } else {
                substitution(c);
            }
            return;
        case CONTEXT::BRACE:
            if (c == '\\') {
                m_escaped = true;
            } else if (c == '{') {
                ++m_brace_depth;
            } else if (c == '}' && --m_brace_depth == 0) {
                pop();
                m_at = AT::AFTER_CLOSE;
                m_expanding = m_star == 1;
                return;
            }
            m_star = m_star == 0 && c == '*' ? 1 : 2;
            return;
        case CONTEXT::VAR_BRACE:
            if (c == '}') {
                pop();  // the word that holds the variable goes on
            }
            return;
        case CONTEXT::INDEX:
            if (c == ')') {
                pop();
            } else {
                substitution(c);
            }
            return;
        case CONTEXT::BRACKET:
            return;  // handled above
    }
}

// The byte after a backslash.
void IPC_TCL_NESTING::escaped(char c) {
    if (!m_levels.empty() && !in_bracket()) {
        return;  // a braced, quoted or index text holds it as it is
    }
    switch (m_at) {
        case AT::COMMENT:
            return;  // a backslash and a line feed carry the comment on
        case AT::COMMAND_START:
        case AT::BETWEEN_WORDS:
            // A backslash and a line feed are a blank.
            if (c != '\n') {
                m_at = AT::IN_WORD;
            }
            return;
        case AT::IN_WORD:
            if (c == '\n') {
                m_at = AT::BETWEEN_WORDS;
            }
            return;
        case AT::AFTER_CLOSE:
            m_may_break = false;
            if (c == '\n') {
                m_at = AT::BETWEEN_WORDS;
            } else {
                m_broken = true;  // "extra characters after close-brace" or "-quote"
            }
            return;
    }
}

void IPC_TCL_NESTING::in_script(char c) {
    if (m_at == AT::AFTER_CLOSE && std::exchange(m_expanding, false) && !is_blank(c) && !ends_command(c)) {
        m_at = AT::BETWEEN_WORDS;  // "{*}" prefixes the word that follows at once
    }
    switch (m_at) {
        case AT::COMMENT:
            if (c == '\n') {
                m_at = AT::COMMAND_START;
            } else if (c == '\\') {
                m_escaped = true;
            }
            return;
        case AT::COMMAND_START:
            if (c == '#') {
                m_at = AT::COMMENT;
                return;
            }
            [[fallthrough]];
        case AT::BETWEEN_WORDS:
            if (is_blank(c)) {
                return;
            }
            if (ends_command(c)) {
                m_at = AT::COMMAND_START;
            } else if (c == ']' && in_bracket()) {
                pop();
            } else if (c == '\\') {
                m_escaped = true;  // a word, or a blank when a line feed follows
            } else {
                begin_word(c);
            }
            return;
        case AT::IN_WORD:
        case AT::AFTER_CLOSE:
            if (is_blank(c)) {
                m_at = AT::BETWEEN_WORDS;
            } else if (ends_command(c)) {
                m_at = AT::COMMAND_START;
            } else if (c == ']' && in_bracket()) {
                pop();
            } else if (m_at == AT::IN_WORD) {
                substitution(c);
            } else if (c == '\\') {
                m_escaped = true;  // only a line feed may follow
                m_may_break = true;
            } else {
                m_broken = true;
            }
            return;
    }
}

void IPC_TCL_NESTING::begin_word(char c) {
    if (c == '"') {
        push(CONTEXT::QUOTE);
    } else if (c == '{') {
        push(CONTEXT::BRACE);
        m_brace_depth = 1;
        m_star = 0;
    } else {
        m_at = AT::IN_WORD;
        substitution(c);
    }
}

// A byte of a word without braces, of a quoted word or of an array index: where a command, a variable or a backslash
// begins.
void IPC_TCL_NESTING::substitution(char c) {
    if (c == '[') {
        push(CONTEXT::BRACKET);
        m_at = AT::COMMAND_START;
    } else if (c == '$') {
        m_variable = VARIABLE::START;
    } else if (c == '\\') {
        m_escaped = true;
    }
}

// Follows the name after '$': letters, digits, '_' and runs of two colons or more, then perhaps "(index)"; or a name
// in braces. False when the byte is not part of it, and so is read as what it is.
bool IPC_TCL_NESTING::in_variable(char c) {
    const VARIABLE was = std::exchange(m_variable, VARIABLE::NONE);
    if (was == VARIABLE::START && c == '{') {
        push(CONTEXT::VAR_BRACE);
        return true;
    }
    if (c == '(' && was != VARIABLE::COLON) {
        push(CONTEXT::INDEX);
        return true;
    }
    if (c == ':') {
        m_variable = was == VARIABLE::COLON || was == VARIABLE::COLONS ? VARIABLE::COLONS : VARIABLE::COLON;
        return true;
    }
    if (was != VARIABLE::COLON && is_name_byte(c)) {
        m_variable = VARIABLE::NAME;
        return true;
    }
    if (static_cast<unsigned char>(c) >= 0x80 && was != VARIABLE::COLON) {
        m_unsure = true;  // Tcl takes a letter beyond ASCII by the low byte of its code point
    }
    return false;
}
