#pragma once

#include "trelk/nuk/err/err_check.h"

#define FIO_CHECK(condition) ERR_CHECK_TAGGED_TEXT("FIO", condition, #condition)
#define FIO_FAIL(text) ERR_FAIL_TAGGED("FIO", text)

// A printf-style debug line of this library. Leaves errno as it was.
void fio_debug_message(const char* format, ...) __attribute__((format(printf, 1, 2)));
