#pragma once

#include "trelk/nuk/gen/gen_export.h"

// Sets `key` in the "[section]" of an INI-style file, keeping every other line. Names match whatever their case; a
// missing file, section or key is added. A null value deletes the key and a null key the whole section.
// The file is replaced in one step, so it is never seen half written. Returns nonzero on success, and 0 also for a
// name or value that holds a line break. Writers of one file must take turns.
GEN_EXPORT int gen_writeprivateprofilestring(const char* section, const char* key, const char* value, const char* file);
