#pragma once

#include "trelk/nuk/err/err_check.h"

#define CURL_CHECK(condition) ERR_CHECK_TAGGED_TEXT("CURL", condition, #condition)
#define CURL_CHECK_TEXT(condition, text) ERR_CHECK_TAGGED_TEXT("CURL", condition, text)
