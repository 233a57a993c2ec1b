// How the header-only error types report a broken precondition.
//
// A module that is compiled with BRENVOX_MODULE_TAG reports an internal error under that tag. Any other module
// prints the condition and exits with code -1, as do the error library itself and the thread library below it.
#pragma once

#include <cstdio>
#include <cstdlib>

#if defined(BRENVOX_MODULE_TAG) && !defined(nuk_thr_EXPORTS) && !defined(nuk_err_EXPORTS)
#define BRENVOX_REPORTS_INTERNAL_ERRORS
#include "trelk/nuk/err/err_check.h"
#endif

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
#ifdef BRENVOX_REPORTS_INTERNAL_ERRORS
    err_report_internal_error(text, BRENVOX_MODULE_TAG, file, line);
#else
    brenvox_assertion_failed(text);
#endif
}

#define BRENVOX_CHECK_TEXT(condition, text) ((condition) ? void(0) : ::brenvox_check_failed(text, __FILE__, __LINE__))
#define BRENVOX_CHECK(condition) BRENVOX_CHECK_TEXT(condition, #condition)
