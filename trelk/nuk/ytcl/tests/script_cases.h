// Scripts for the process interpreter, and tables of what they must give.
#pragma once

#include <gmock/gmock.h>

#include <initializer_list>
#include <string>

#include "trelk/nuk/ytcl/tests/ytcl_testing.h"

// The script's result, after "failed: " when it ends in an error.
inline std::string outcome_of(const std::string& script) {
    const int code = ytcl_tcl_eval(ytcl_get_interpreter(), script, false);
    return (code == TCL_OK ? "" : "failed: ") + ytcl_testing::result();
}

struct SCRIPT_CASE {
    std::string script;
    testing::Matcher<std::string> outcome;
};

inline testing::Matcher<std::string> fails_with(const std::string& beginning) {
    return testing::StartsWith("failed: " + beginning);
}

// Runs the scripts in order.
inline void expect_outcomes(std::initializer_list<SCRIPT_CASE> cases) {
    for (const auto& [script, outcome] : cases) {
        EXPECT_THAT(outcome_of(script), outcome) << script;
    }
}
