// The system's side of the library loader. File names are path texts with '/' as separator.
#pragma once

#include <string>

#include "trelk/nuk/thr/thr_drl.h"

// On failure these two leave the system's text in `reason`.
THR_DRL_HANDLE thr_library_open(const std::string& file_name, std::string& reason);
void* thr_library_find_symbol(THR_DRL_HANDLE library, const char* name, std::string& reason);

bool thr_library_close(THR_DRL_HANDLE library);
bool thr_library_is_mapped(const std::string& file_name);
bool thr_library_exists(const std::string& file_name);
