// The message library's own consistency checks.
#pragma once

#include "trelk/nuk/msg/msg_check.h"

#define MSG_CHECK(condition) MSG_CHECK_TAGGED_TEXT("MSG", condition, #condition)
#define MSG_CHECK_TEXT(condition, text) MSG_CHECK_TAGGED_TEXT("MSG", condition, text)
#define MSG_FAIL(text) MSG_FAIL_TAGGED("MSG", text)
