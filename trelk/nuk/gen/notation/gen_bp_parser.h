#pragma once

#include <string>

#include "trelk/nuk/gen/gen_export.h"

// Translates a condition on signals and time from infix to prefix form:
//
//     (top|a=1)&&~(time<20ns)   ->   LOGICAL_AND(EQUAL_TO(HPATH(top|a),BUS(1)),NOT(TIME_LT(20ns)))
//
// From loosest to tightest the operators are || && = > < ~, and a chain of one operator groups to the right.
// Blanks are ignored. Names may hold "&" and "|", so "a && b" is one name: write "(a) && (b)".
// Not thread-safe; separate parsers are independent.
class GEN_EXPORT GEN_BP_PARSER {
public:
    // Replaces *text by its prefix form. Returns TRUE ON ERROR, and the text is then of no use. Errors are never
    // forgotten: after one, every later call on this parser returns true as well.
    bool parse_string(std::string* text);

    // All errors so far, one to a line.
    void get_last_error(std::string* text) const;

private:
    std::string m_errors;
};
