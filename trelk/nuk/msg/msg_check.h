// Consistency checks for the message library and every library above it. A failed one ends the process with exit
// code 2 through MSG_INTERNAL_ERROR::report.
//
// A library defines its own one-line macros over these, with its tag filled in:
//
//     #define IPC_CHECK(condition) MSG_CHECK_TAGGED_TEXT("IPC", condition, #condition)
#pragma once

#include "trelk/nuk/msg/crash/msg_internal_error.h"

// Reports the text, a C string, as an internal error at this file and line.
#define MSG_FAIL_TAGGED(tag, text) ::MSG_INTERNAL_ERROR::report(text, tag, __FILE__, __LINE__)

// Reports the text unless the condition holds. The condition is evaluated once, in every kind of build.
#define MSG_CHECK_TAGGED_TEXT(tag, condition, text) ((condition) ? void(0) : MSG_FAIL_TAGGED(tag, text))

// Reports the condition's own text unless it holds. Macros in it, such as NULL, are expanded on their way through a
// wrapping macro; a wrapper that must keep them passes #condition to MSG_CHECK_TAGGED_TEXT instead.
#define MSG_CHECK_TAGGED(tag, condition) MSG_CHECK_TAGGED_TEXT(tag, condition, #condition)
