// Consistency checks of the design-object library. A failed one ends the process as an internal error.
// The header is public because the library's templates make checks too.
#pragma once

#include "trelk/nuk/msg/msg_check.h"

#define DCL_CHECK(condition) MSG_CHECK_TAGGED_TEXT("DCL", condition, #condition)
#define DCL_CHECK_TEXT(condition, text) MSG_CHECK_TAGGED_TEXT("DCL", condition, text)
#define DCL_FAIL(text) MSG_FAIL_TAGGED("DCL", text)
