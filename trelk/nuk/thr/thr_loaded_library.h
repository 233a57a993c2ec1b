// Where the libraries that are loaded into the process lie, for code that finds its own files beside them.
#pragma once

#include <string>

#include "trelk/nuk/thr/thr_export.h"

// The native name, absolute and free of symbolic links, of a library that is loaded into the process, looked for by the
// name that it was loaded under or by its file name alone ("libexample.so"). Empty when no such library is loaded.
// Any thread may call it.
THR_EXPORT std::string thr_loaded_library_file(const std::string& file_name);
