#include "trelk/nuk/ktl/ktl_tokenizer.h"

#include <string_view>
#include <utility>

namespace {

bool contains(const std::string& set, char character) {
    return set.find(character) != std::string::npos;
}

}  // namespace

KTL_TOKENIZER::KTL_TOKENIZER(const std::string& separators, bool keep_empty, const std::string& skip,
                             const std::string& stop, const std::string& single_tokens, bool keep_separators)
    : m_separators(separators),
      m_keep_empty(keep_empty),
      m_skip(skip),
      m_stop(stop),
      m_single_tokens(single_tokens),
      m_keep_separators(keep_separators) {}

void KTL_TOKENIZER::tokenize(const std::string& text, std::vector<std::string>& tokens) const {
    std::string token;
    // A zero byte ends the text, as it would for a C string.
    for (const char character : std::string_view(text).substr(0, text.find('\0'))) {
        if (contains(m_stop, character)) {
            break;
        }
        if (contains(m_skip, character)) {
            continue;
        }
        if (contains(m_separators, character)) {
            if (m_keep_separators) {
                token += character;
            }
            add_token(tokens, token);
        } else if (contains(m_single_tokens, character)) {
            add_token(tokens, token);
            tokens.emplace_back(1, character);
        } else {
            token += character;
        }
    }
    if (!token.empty()) {
        add_token(tokens, token);
    }
}

std::vector<std::string> KTL_TOKENIZER::tokenize(const std::string& text) const {
    std::vector<std::string> tokens;
    tokenize(text, tokens);
    return tokens;
}

void KTL_TOKENIZER::add_token(std::vector<std::string>& tokens, std::string& token) const {
    if (m_keep_empty || !token.empty()) {
        tokens.push_back(std::exchange(token, {}));
    }
}
