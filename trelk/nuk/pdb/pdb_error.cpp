#include "trelk/nuk/pdb/pdb_error.h"

#include <cstdarg>
#include <cstdio>

#include "trelk/nuk/pdb/internal/pdb_check.h"

void pdb_internal_error(const char* format, ...) {
    // Not on the stack: where internal errors are thrown, the handler receives this text.
    thread_local char text[1000];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    PDB_FAIL(text);
}
