// Internal errors of this library. Each reports the place where it stands and ends the process.
#pragma once

#include "trelk/nuk/err/err_check.h"

#define YTCL_CHECK(condition) ERR_CHECK_TAGGED_TEXT("YTCL", condition, #condition)
#define YTCL_CHECK_TEXT(condition, text) ERR_CHECK_TAGGED_TEXT("YTCL", condition, text)
#define YTCL_FAIL(text) ERR_FAIL_TAGGED("YTCL", text)
