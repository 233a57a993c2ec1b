#include "trelk/nuk/msg/location/internal/msg_tcl_words.h"

#include <algorithm>

#include "trelk/nuk/ytcl/text/ytcl_text.h"

namespace {

bool is_white_space(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

bool breaks_bare_word(char c) {
    return is_white_space(c) || c == '{' || c == '}' || c == '"';
}

std::string_view before_nul(std::string_view text) {
    return text.substr(0, text.find('\0'));
}

// The place of the brace that closes the one with which the text opens, or the text's size.
size_t find_closing_brace(std::string_view text) {
    size_t depth = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\') {
            ++i;
        } else if (text[i] == '{') {
            ++depth;
        } else if (text[i] == '}' && --depth == 0) {
            return i;
        }
    }
    return text.size();
}

}  // namespace

std::string msg_quoted_word(std::string_view text) {
    std::string word(1, '"');
    word.reserve(text.size() + 2);
    for (const char c : before_nul(text)) {
        if (c == '"' || c == '\\' || c == '{' || c == '}') {
            word += '\\';
        }
        word += c;
    }
    word += '"';
    return word;
}

std::string msg_transformed_word(std::string_view text) {
    std::string escaped(before_nul(text));
    return '"' + ytcl_transform_string(escaped) + '"';
}

std::string msg_name_word(std::string_view name) {
    name = before_nul(name);
    return name.empty() || std::ranges::any_of(name, breaks_bare_word) ? msg_quoted_word(name) : std::string(name);
}

std::string msg_list_word(std::string_view text) {
    return text.find('\\') != std::string_view::npos ? msg_quoted_word(text) : msg_name_word(text);
}

std::optional<size_t> msg_brace_depth(std::string_view text) {
    size_t depth = 0;
    size_t deepest = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\') {
            ++i;
        } else if (text[i] == '{') {
            deepest = std::max(deepest, ++depth);
        } else if (text[i] == '}' && depth-- == 0) {
            return std::nullopt;
        }
    }
    return depth == 0 ? std::optional(deepest) : std::nullopt;
}

MSG_WORD_READER::MSG_WORD_READER(std::string_view list, BRACES braces) : m_rest(list), m_braces(braces) {}

std::optional<std::string> MSG_WORD_READER::next() {
    m_rest = {std::ranges::find_if_not(m_rest, is_white_space), m_rest.end()};
    if (m_rest.empty()) {
        return std::nullopt;
    }
    if (m_rest.front() == '"') {
        return read_quoted_word();
    }
    if (m_rest.front() == '{' && m_braces == BRACES_GROUP) {
        return read_group();
    }
    const std::string_view word(m_rest.begin(), std::ranges::find_if(m_rest, is_white_space));
    m_rest.remove_prefix(word.size());
    return std::string(word);
}

std::optional<std::string> MSG_WORD_READER::read_quoted_word() {
    std::string word;
    size_t i = 1;
    for (; i < m_rest.size() && m_rest[i] != '"'; ++i) {
        if (m_rest[i] == '\\' && i + 1 < m_rest.size()) {
            // The quoted word of a line feed is written with the line feed itself; a message file keeps it as "\n".
            word += m_rest[++i] == 'n' ? '\n' : m_rest[i];
        } else {
            word += m_rest[i];
        }
    }
    return close_word_at(i) ? std::optional(std::move(word)) : std::nullopt;
}

std::optional<std::string> MSG_WORD_READER::read_group() {
    const size_t closing = find_closing_brace(m_rest);
    const std::string_view inside = m_rest.substr(1, closing - 1);
    return close_word_at(closing) && !inside.empty() ? std::optional<std::string>(inside) : std::nullopt;
}

// Steps over the closing quote or brace, which must exist and be the last character of its word.
bool MSG_WORD_READER::close_word_at(size_t closing) {
    const size_t end = closing + 1;
    m_failed = end > m_rest.size() || (end < m_rest.size() && !is_white_space(m_rest[end]));
    m_rest.remove_prefix(m_failed ? m_rest.size() : end);
    return !m_failed;
}
