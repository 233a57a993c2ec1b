#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "trelk/nuk/ktl/ktl_export.h"

// A compiled regular expression, with the groups of its last match.
//
//     KTL_REGEXP cookie("Set-Cookie: (.*)$", true);
//     if (cookie.search(line) != KTL_REGEXP::not_found()) {
//         const auto [begin, end] = cookie.group(1);
//     }
//
// The syntax is Perl's: "." also matches a line end, "^" and "$" match at every line. When the environment variable
// KTL_REGEXP_POSIX is set at the first compilation, the whole process uses POSIX extended syntax instead.
// Patterns and texts end at their first zero character. Nothing throws: an object without a valid pattern matches
// nothing, and a match that is too complex for the engine counts as no match.
// The const operations write nothing and may run on several threads at once. Copies are cheap and independent.
class KTL_EXPORT KTL_REGEXP {
public:
    // Positions in the searched text; `end` is one past the last character.
    struct RANGE {
        size_t begin = 0;
        size_t end = 0;

        bool operator==(const RANGE&) const = default;
    };

    KTL_REGEXP() = default;
    KTL_REGEXP(const std::string& text, bool case_sensitive);

    // Compiles `text`. After a failure the object matches nothing, get_pattern() still gives the last good pattern
    // and get_last_error() says what is wrong.
    bool pattern(const std::string& text, bool case_sensitive);
    bool is_pattern_valid() const { return m_compiled != nullptr; }
    const std::string& get_pattern() const { return m_pattern; }
    const std::string& get_last_error() const { return m_last_error; }

    // The first match within `length` characters from `start`, or not_found(). The window is a text of its own, so
    // "^" matches at its beginning. A failed search changes group 0 only.
    RANGE search(const std::string& text, size_t start = 0, size_t length = std::string::npos);

    // Matches the whole text and fills the groups. Returns its length, or -1. The two sizes are ignored.
    int match(const char* text, size_t = 0, size_t = 0);
    int match(const std::string& text, size_t = 0, size_t = 0);

    // Whether the expression matches somewhere in the text, or the whole of it.
    bool match_exists(const std::string& text) const;
    bool exact_match_exists(const std::string& text) const;

    // Replaces the first match in the window, or `all` of them, by the literal `replacement` and returns their
    // number. An empty match ends the replacing.
    size_t replace(std::string& text, const std::string& replacement, bool all, size_t start = 0,
                   size_t length = std::string::npos);

    // The number of capture groups; group 0, the whole match, is not counted.
    size_t groups() const { return m_groups.empty() ? 0 : m_groups.size() - 1; }

    // A group of the last match; not_found() when there is no such group or it ends at position 0. A group that took
    // no part in the match is the empty range at the end of the window.
    RANGE group(size_t index) const;

    static constexpr RANGE not_found() { return {std::string::npos, std::string::npos}; }

    // Makes every search and match of the process describe itself in debug output.
    static void enable_debug_msgs(bool on);

    // Expressions are ordered by their pattern texts.
    bool operator<(const KTL_REGEXP& other) const { return m_pattern < other.m_pattern; }
    bool operator<=(const KTL_REGEXP& other) const { return m_pattern <= other.m_pattern; }
    bool operator>(const KTL_REGEXP& other) const { return m_pattern > other.m_pattern; }
    bool operator>=(const KTL_REGEXP& other) const { return m_pattern >= other.m_pattern; }

private:
    struct COMPILED;
    enum class EXTENT { ANYWHERE, WHOLE };

    // Runs the expression over `window` and records the groups, taking the window to lie at position `offset`.
    bool find_groups(std::string_view window, size_t offset, EXTENT extent);
    RANGE search_window(std::string_view window, size_t offset);
    RANGE record_no_match();

    static std::atomic<bool> m_show_debug_msgs;

    std::string m_pattern;
    std::vector<RANGE> m_groups;
    std::string m_last_error;
    std::shared_ptr<const COMPILED> m_compiled;
};
