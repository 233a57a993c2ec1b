#pragma once

#include "trelk/nuk/err/err_check.h"

#define CLW_CHECK(condition) ERR_CHECK_TAGGED_TEXT("CLW", condition, #condition)
#define CLW_FAIL(text) ERR_FAIL_TAGGED("CLW", text)
