// Commands that no form and no child's output may make this process run. Each is replaced by one that stops the
// fuzzer with the call it was given, so that a text which gets itself run as a command is a finding.
#pragma once

#include <tcl.h>

#include <string>

#include "testing/fuzzing/fuzzing.h"

inline constexpr const char* MSG_FUZZ_TRAPPED_COMMANDS[] = {"file", "exec", "exit", "open", "source"};

inline int msg_fuzz_trapped_call(ClientData, Tcl_Interp*, int argc, Tcl_Obj* const argv[]) {
    std::string call;
    for (int i = 0; i < argc; ++i) {
        call += (i == 0 ? "" : " ") + std::string(Tcl_GetString(argv[i]));
    }
    fuzz_require(false, "text was run as a command", call);
    return TCL_ERROR;
}

inline void msg_fuzz_trap_commands(Tcl_Interp* interp) {
    for (const char* name : MSG_FUZZ_TRAPPED_COMMANDS) {
        Tcl_CreateObjCommand(interp, name, msg_fuzz_trapped_call, nullptr, nullptr);
    }
}
