#pragma once

#include "trelk/nuk/err/err_check.h"

// Internal errors of this library. Each reports the place where it stands and ends the process.
#define GEN_CHECK(condition) ERR_CHECK_TAGGED_TEXT("GEN", condition, #condition)
#define GEN_CHECK_TEXT(condition, text) ERR_CHECK_TAGGED_TEXT("GEN", condition, text)
#define GEN_FAIL(text) ERR_FAIL_TAGGED("GEN", text)
