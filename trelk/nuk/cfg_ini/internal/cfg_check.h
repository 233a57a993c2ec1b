#pragma once

// Internal errors of this library. Each reports the place where it stands and ends the process.

#include "trelk/nuk/err/err_check.h"

#define CFG_CHECK(condition) ERR_CHECK_TAGGED_TEXT("CFG_INI", condition, #condition)
