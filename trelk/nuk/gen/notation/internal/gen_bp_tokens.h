#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

enum BP_TOKEN_TYPE : int32_t {
    BP_TOKEN_VALUE,  // a number with a unit: 20ns
    BP_TOKEN_HPATH,  // a hierarchical name: top|a
    BP_TOKEN_BUS,    // a bus value: 4'b0101
    BP_TOKEN_AND,
    BP_TOKEN_OR,
    BP_TOKEN_EQUAL,
    BP_TOKEN_GREATER,
    BP_TOKEN_LESS,
    BP_TOKEN_NOT,
    BP_TOKEN_TIME,
    BP_TOKEN_OPEN_PAREN,
    BP_TOKEN_CLOSE_PAREN,
};

struct BP_TOKEN {
    BP_TOKEN_TYPE m_type;
    uint32_t m_text = 0;  // of a value, a name or a bus: its place among the terms
};

// The texts lie apart so that the tokens, most of which have none, stay small.
struct BP_TOKEN_LIST {
    std::vector<BP_TOKEN> m_tokens;
    std::vector<std::string> m_terms;
};

// Cuts a condition into tokens. Every text has some: there are no errors at this level.
BP_TOKEN_LIST tokenize_string(std::string_view text);
