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

BP_TOKEN_TYPE process_token_contents(const std::string& term) {
    if (term == "&&") {
        return BP_TOKEN_AND;
    }
    if (term == "||") {
        return BP_TOKEN_OR;
    }
    if (gen_stricmp(term.c_str(), "time") == 0) {
        return BP_TOKEN_TIME;
    }
    if (gen_ascii_isalpha(term.front()) || term.front() == '|') {
        return BP_TOKEN_HPATH;
    }
    return gen_ascii_isalpha(term.back()) ? BP_TOKEN_VALUE : BP_TOKEN_BUS;
}

// Ends the pending term, if there is one.
void add_token_to_list(BP_TOKEN_LIST& list, std::string& term) {
    if (term.empty()) {
        return;
    }
    const BP_TOKEN_TYPE type = process_token_contents(term);
    list.m_tokens.push_back({type, static_cast<uint32_t>(list.m_terms.size())});
    if (type == BP_TOKEN_VALUE || type == BP_TOKEN_HPATH || type == BP_TOKEN_BUS) {
        list.m_terms.push_back(term);
    }
    term.clear();
}

}  // namespace

BP_TOKEN_LIST tokenize_string(std::string_view text) {
    BP_TOKEN_LIST list;
    std::string term;
    for (const char character : text) {
        if (const std::optional<BP_TOKEN_TYPE> type = symbol_type(character)) {
            add_token_to_list(list, term);
            list.m_tokens.push_back({*type});
        } else if (gen_ascii_isgraph(character)) {
            term += character;
            if (term == "&&" || term == "||") {
                add_token_to_list(list, term);
            }
        }
    }
    add_token_to_list(list, term);
    return list;
}
