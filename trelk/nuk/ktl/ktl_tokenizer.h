#pragma once

#include <string>
#include <vector>

#include "trelk/nuk/ktl/ktl_export.h"

// Splits a text, up to its first zero character, by sets of characters.
//
//     KTL_TOKENIZER(" ", false, "", "#", "()").tokenize("f(x) y # z");  // f ( x ) y
//
// A character in several sets acts by the first of these:
//     stop           ends the scan
//     skip           is dropped without ending the token
//     separators     ends the token, and stays at its end with `keep_separators`
//     single_tokens  ends the token and is a token of its own
// With `keep_empty` a token that ends empty is kept, except at the end of the scan. Tokenizing is thread-safe.
class KTL_EXPORT KTL_TOKENIZER {
public:
    explicit KTL_TOKENIZER(const std::string& separators, bool keep_empty = false, const std::string& skip = "",
                           const std::string& stop = "", const std::string& single_tokens = "",
                           bool keep_separators = false);

    // Appends to `tokens`.
    void tokenize(const std::string& text, std::vector<std::string>& tokens) const;
    std::vector<std::string> tokenize(const std::string& text) const;

private:
    void add_token(std::vector<std::string>& tokens, std::string& token) const;

    std::string m_separators;
    bool m_keep_empty;
    std::string m_skip;
    std::string m_stop;
    std::string m_single_tokens;
    bool m_keep_separators;
};
