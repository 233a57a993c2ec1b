// What the tests of several areas share.
#pragma once

#include <gmock/gmock.h>

#include <string>

#include "trelk/nuk/ytcl/interpreter/ytcl_eval.h"
#include "trelk/nuk/ytcl/interpreter/ytcl_interpreter.h"

namespace ytcl_testing {

// Texts that do harm when they are pasted into a command or used as a format. Some would set ::pwned.
inline const char* const HOSTILE_TEXTS[] = {
    "}; set ::pwned 1; #", "{", ";set ::pwned 1", "[set ::pwned 1]", "$x", "end\\", "a\nset ::pwned 1", "%s%n", "größe",
};

inline std::string result() {
    return Tcl_GetStringResult(ytcl_get_interpreter());
}

// The result of a script that must succeed in the process interpreter.
inline std::string eval(const std::string& script) {
    EXPECT_EQ(ytcl_tcl_eval(ytcl_get_interpreter(), script, false), TCL_OK) << script << ": " << result();
    return result();
}

// The result of a script that must fail there.
inline std::string error_of(const std::string& script) {
    EXPECT_EQ(ytcl_tcl_eval(ytcl_get_interpreter(), script, false), TCL_ERROR) << script;
    return result();
}

// Ends the process interpreter after each test of the program, and with it what the test defined there (variables,
// procedures, commands, package records), so that the next test finds the interpreter as the program did when it
// started. The library's own use of itself is given back at once; the next call of ytcl_get_interpreter() makes a new
// interpreter. Call it once, while the program starts.
inline bool give_each_test_a_fresh_interpreter() {
    class FRESH_INTERPRETER : public testing::EmptyTestEventListener {
        void OnTestEnd(const testing::TestInfo&) override {
            ytcl_exe_fini();
            ytcl_exe_init();
        }
    };
    testing::UnitTest::GetInstance()->listeners().Append(new FRESH_INTERPRETER);
    return true;
}

// A command that answers with its number.
template <int NUMBER>
int answer_cmd(ClientData, Tcl_Interp* interp, int, const char*[]) {
    Tcl_SetObjResult(interp, Tcl_NewIntObj(NUMBER));
    return TCL_OK;
}

}  // namespace ytcl_testing
