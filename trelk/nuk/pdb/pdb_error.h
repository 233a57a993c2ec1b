#pragma once

#include "trelk/nuk/pdb/pdb_export.h"

// Reports a broken invariant of persistent data as an internal error. The text is cut to 999 characters.
[[noreturn]] PDB_EXPORT void pdb_internal_error(const char* format, ...) __attribute__((format(printf, 1, 2)));
