// Consistency checks of the widget library. A failed one ends the process as an internal error.
#pragma once

#include "trelk/nuk/msg/msg_check.h"

#define VEXQ_CHECK(condition) MSG_CHECK_TAGGED_TEXT("VEXQ", condition, #condition)
#define VEXQ_CHECK_TEXT(condition, text) MSG_CHECK_TAGGED_TEXT("VEXQ", condition, text)
#define VEXQ_FAIL(text) MSG_FAIL_TAGGED("VEXQ", text)
