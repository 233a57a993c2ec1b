// How the header-only error types report a broken precondition.
//
// A module that is compiled with BRENVOX_MODULE_TAG hands the condition, its tag, file and line to the report that the
// error library installs in nuk_main_globals while it is loaded (main_check_report.h), which ends the process with an
// internal error. Without that report, and in a module without a tag, the condition is printed and the process exits
// with code -1. So the types need no library above nuk_main_globals.
#pragma once

#include <cstdio>
#include <cstdlib>

#include "trelk/nuk/main_globals/main_check_report.h"

// Marks a header-only type whose identity must be the same in every library, so that it can be caught and cast there.
#define BRENVOX_SHARED_TYPE __attribute__((visibility("default")))

// Marks an inline function of which every module keeps its own copy.
#define BRENVOX_MODULE_LOCAL __attribute__((visibility("hidden")))

// Writes the text and a newline to standard error and exits with code -1.
[[noreturn]] BRENVOX_MODULE_LOCAL inline void brenvox_assertion_failed(const char* text) {
    std::fprintf(stderr, "%s\n", text);
    std::exit(-1);
}

[[noreturn]] BRENVOX_MODULE_LOCAL inline void brenvox_check_failed(const char* text, [[maybe_unused]] const char* file,
                                                                   [[maybe_unused]] int line) {
#ifdef BRENVOX_MODULE_TAG
    if (const MAIN_CHECK_REPORT_FUNC report = main_get_check_report_func()) {
        report(text, BRENVOX_MODULE_TAG, file, line);
    }
#endif
    brenvox_assertion_failed(text);
}

#define BRENVOX_CHECK_TEXT(condition, text) ((condition) ? void(0) : ::brenvox_check_failed(text, __FILE__, __LINE__))
#define BRENVOX_CHECK(condition) BRENVOX_CHECK_TEXT(condition, #condition)
