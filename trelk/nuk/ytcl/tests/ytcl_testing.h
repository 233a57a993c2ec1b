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

// A command that answers with its number.
template <int NUMBER>
int answer_cmd(ClientData, Tcl_Interp* interp, int, const char*[]) {
    Tcl_SetObjResult(interp, Tcl_NewIntObj(NUMBER));
    return TCL_OK;
}

}  // namespace ytcl_testing
