#include "trelk/nuk/ytcl/text/ytcl_bus_names.h"

#include <tcl.h>

#include <atomic>
#include <cstring>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "trelk/h/brenvox_no_destructor.h"
#include "trelk/nuk/gen/text/gen_ascii.h"
#include "trelk/nuk/gen/text/gen_cstring.h"
#include "trelk/nuk/ytcl/internal/ytcl_bus_naming.h"

namespace {

constexpr size_t INITIAL_BUCKET_COUNT = 61;

constinit std::atomic<bool> g_natural_bus_naming = true;

bool is_wildcard(char c) {
    return c == '*' || c == '?';
}

// Finds the characters that need a backslash: the brackets of a bus index, and whatever follows a backslash that has
// nothing to escape, which makes that backslash a literal one.
std::vector<bool> find_characters_to_escape(std::string_view pattern) {
    std::vector<bool> marks(pattern.size());
    bool escaped = false;
    bool in_bracket = false;
    bool bracket_is_escaped = false;
    size_t bracket_start = 0;
    for (size_t index = 0; index < pattern.size(); ++index) {
        const char c = pattern[index];
        if (c == '\\' && !escaped) {
            escaped = true;
            continue;
        }
        if (c == '[') {
            in_bracket = true;
            bracket_is_escaped = escaped;
            bracket_start = index;
        } else if (c == ']' && in_bracket) {
            marks[bracket_start] = !bracket_is_escaped;
            marks[index] = !escaped;
            in_bracket = false;
        } else if (in_bracket && !gen_ascii_isdigit(c) && !is_wildcard(c)) {
            in_bracket = false;
        } else if (c != ']' && c != '\\' && !is_wildcard(c)) {
            marks[index] = escaped;
        }
        escaped = false;
    }
    return marks;
}

std::string convert(std::string_view pattern) {
    const std::vector<bool> marks = find_characters_to_escape(pattern);
    std::string converted;
    for (size_t index = 0; index < pattern.size(); ++index) {
        if (marks[index]) {
            converted += '\\';
        }
        converted += pattern[index];
    }
    return converted;
}

class PATTERN_CACHE {
public:
    const char* converted(const char* pattern) {
        // Callers try one pattern on many names, so most look-ups are spared.
        if (m_last == nullptr || std::strcmp(m_last->first.c_str(), pattern) != 0) {
            const auto [entry, is_new] = m_patterns.try_emplace(pattern);
            if (is_new) {
                entry->second = convert(pattern);
            }
            m_last = &*entry;
        }
        return m_last->second.c_str();
    }

private:
    std::unordered_map<std::string, std::string> m_patterns{INITIAL_BUCKET_COUNT};
    const std::pair<const std::string, std::string>* m_last = nullptr;
};

}  // namespace

void ytcl_set_natural_bus_naming(bool on) {
    g_natural_bus_naming = on;
}

bool ytcl_tcl_stringmatch_for_bus(const char* name, const char* pattern, bool case_sensitive) {
    if (gen_is_empty_string(pattern)) {
        return false;
    }
    static BRENVOX_NO_DESTRUCTOR<PATTERN_CACHE> cache;
    return Tcl_StringCaseMatch(name, g_natural_bus_naming ? cache->converted(pattern) : pattern, !case_sensitive) == 1;
}

void ytcl_process_string_for_bus_name_match(const char* pattern, std::string& out) {
    const std::string_view raw = pattern == nullptr ? "" : pattern;
    out = g_natural_bus_naming ? convert(raw) : std::string(raw);
}
