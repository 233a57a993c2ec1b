// Internal errors of this library. Each reports the place where it stands and ends the process.
#pragma once

#include "trelk/nuk/err/err_check.h"

#define KTL_CHECK(condition) ERR_CHECK_TAGGED_TEXT("KTL", condition, #condition)
#define KTL_CHECK_TEXT(condition, text) ERR_CHECK_TAGGED_TEXT("KTL", condition, text)
#define KTL_FAIL(text) ERR_FAIL_TAGGED("KTL", text)
