#pragma once

#include "trelk/nuk/err/err_check.h"

#define MEM_CHECK(condition) ERR_CHECK_TAGGED_TEXT("MEM", condition, #condition)
#define MEM_CHECK_TEXT(condition, text) ERR_CHECK_TAGGED_TEXT("MEM", condition, text)
