#include "trelk/nuk/gen/notation/internal/gen_bp_tokens.h"

#include <optional>
#include <utility>

#include "trelk/nuk/gen/text/gen_ascii.h"
#include "trelk/nuk/gen/text/gen_cstring.h"

namespace {

// The characters that are a token by themselves, and end the term before them.
std::optional<BP_TOKEN_TYPE> symbol_type(char character) {
    constexpr std::pair<char, BP_TOKEN_TYPE> SYMBOLS[] = {
        {'(', BP_TOKEN_OPEN_PAREN}, {')', BP_TOKEN_CLOSE_PAREN}, {'=', BP_TOKEN_EQUAL},
        {'<', BP_TOKEN_LESS},       {'>', BP_TOKEN_GREATER},     {'~', BP_TOKEN_NOT},
    };
    for (const auto& [symbol, type] : SYMBOLS) {
        if (symbol == character) {
            return type;
        }
    }
    return std::nullopt;
}

BP_TOKEN process_token_contents(const std::string& term) {
    if (term == "&&") {
        return {BP_TOKEN_AND, ""};
    }
    if (term == "||") {
        return {BP_TOKEN_OR, ""};
    }
    if (gen_stricmp(term.c_str(), "time") == 0) {
        return {BP_TOKEN_TIME, ""};
    }
    if (gen_ascii_isalpha(term.front()) || term.front() == '|') {
        return {BP_TOKEN_HPATH, term};
    }
    return {gen_ascii_isalpha(term.back()) ? BP_TOKEN_VALUE : BP_TOKEN_BUS, term};
}

// Ends the pending term, if there is one.
void add_token_to_list(std::vector<BP_TOKEN>& tokens, std::string& term) {
    if (!term.empty()) {
        tokens.push_back(process_token_contents(term));
        term.clear();
    }
}

}  // namespace

std::vector<BP_TOKEN> tokenize_string(std::string_view text) {
    std::vector<BP_TOKEN> tokens;
    std::string term;
    for (const char character : text) {
        if (const std::optional<BP_TOKEN_TYPE> type = symbol_type(character)) {
            add_token_to_list(tokens, term);
            tokens.push_back({*type, ""});
        } else if (gen_ascii_isgraph(character)) {
            term += character;
            if (term == "&&" || term == "||") {
                add_token_to_list(tokens, term);
            }
        }
    }
    add_token_to_list(tokens, term);
    return tokens;
}
