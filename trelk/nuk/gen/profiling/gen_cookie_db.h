#pragma once

#include "trelk/nuk/gen/gen_export.h"

// Records a named value together with the path of the open profile bins. Values logged in a row under one path are
// sorted, so that two runs can be compared although their order of logging differs. GEN_PROFILE_BINS::finalize writes
// the records to "cookie_db_<executable>.log" or ".out" when gen_print_cookie_log or gen_print_cookie_out is on.
// May be called on any thread; only the profiling thread has a path. A null name counts as the empty one.
extern "C" GEN_EXPORT void gen_log_cookie(const char* name, unsigned long long value);
