#pragma once

#include "trelk/h/vystra_fstream.h"
#include "trelk/nuk/gen/gen_export.h"

// Writes the local time as a line such as "Wed Jan 02 02:03:55 1980". `stream` must not be null.
GEN_EXPORT void gen_print_local_time(std::vystra_ofstream* stream);
