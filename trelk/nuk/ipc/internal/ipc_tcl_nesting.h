#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

// Follows a Tcl script as it arrives, byte by byte, by the rules of Tcl's own parser: words in braces and quotes,
// command substitution, variable names in braces and array indices, backslashes, comments where a command may begin,
// and the "{*}" prefix. It tells whether the script so far is certainly incomplete, so that Tcl need not scan the
// text again at every line of a long command; where the script is or may be complete, Tcl has the last word.
// Every byte is looked at once.
class IPC_TCL_NESTING {
public:
    void feed(std::string_view text);

    // False only where Tcl's parser would find the script so far incomplete.
    bool may_be_complete() const { return (m_levels.empty() && !m_continued) || m_broken || m_unsure || m_may_break; }
    // What is left open, for a script whose text is no longer at hand: the script ends where this is false at a line
    // end. After a syntax error Tcl takes the script as complete, and so does this.
    bool is_open() const { return (!m_levels.empty() || m_continued) && !m_broken && !m_may_break; }

private:
    enum class CONTEXT : uint8_t { BRACKET, QUOTE, BRACE, VAR_BRACE, INDEX };
    // Where the innermost script stands; the state of an enclosing script is kept with its context.
    enum class AT : uint8_t { COMMAND_START, BETWEEN_WORDS, IN_WORD, AFTER_CLOSE, COMMENT };
    // Inside a variable's name that follows '$'.
    enum class VARIABLE : uint8_t { NONE, START, NAME, COLON, COLONS };
    struct LEVEL {
        CONTEXT context;
        AT at;  // of the enclosing script, to go back to
    };

    void byte(char c);
    void in_script(char c);
    void begin_word(char c);
    bool in_variable(char c);
    void escaped(char c);
    void substitution(char c);
    void push(CONTEXT context) { m_levels.push_back({context, m_at}); }
    void pop();
    bool in_bracket() const { return !m_levels.empty() && m_levels.back().context == CONTEXT::BRACKET; }

    std::vector<LEVEL> m_levels;  // innermost last
    AT m_at = AT::COMMAND_START;
    VARIABLE m_variable = VARIABLE::NONE;
    size_t m_brace_depth = 0;  // inside the outermost brace of a braced word
    uint8_t m_star = 0;        // of a braced word: 1 while it holds only "*", 2 once it holds more
    bool m_expanding = false;  // just after "{*}": the next byte may begin a word
    bool m_escaped = false;
    bool m_continued = false;  // the script ends in a backslash and a line feed, which want more
    bool m_broken = false;     // a syntax error that is not incompleteness
    bool m_may_break = false;  // a backslash after a closed word: an error unless a line feed follows
    bool m_unsure = false;     // bytes whose effect this does not follow: a NUL, a name with a non-ASCII letter
};
