// The message library's own consistency checks.
#pragma once

#include "trelk/nuk/msg/msg_check.h"

#define MSG_CHECK(condition) MSG_CHECK_TAGGED_TEXT("MSG", condition, #condition)
#define MSG_CHECK_TEXT(condition, text) MSG_CHECK_TAGGED_TEXT("MSG", condition, text)
#define MSG_FAIL(text) MSG_FAIL_TAGGED("MSG", text)

// Reports a failed check of Boost's as an internal error of this library. The function's name is not passed on.
[[noreturn]] void msg_internal_error_report(const char* expression, const char* function, const char* file, long line);
