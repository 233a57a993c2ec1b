// Internal errors of this library. Each reports the place where it stands and ends the process.
#pragma once

#include "trelk/nuk/err/err_check.h"

#define BIG_CHECK(condition) ERR_CHECK_TAGGED_TEXT("BIG", condition, #condition)
#define BIG_CHECK_TEXT(condition, text) ERR_CHECK_TAGGED_TEXT("BIG", condition, text)
#define BIG_FAIL(text) ERR_FAIL_TAGGED("BIG", text)
