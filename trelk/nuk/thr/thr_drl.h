// Loads shared libraries by name at run time.
//
// A library name is a base name, a file name or a path with '/' or '\' as separator: "foo", "foo.dll", "foo.so" and
// "libfoo.so" all stand for libfoo.so, and a versioned name such as "libfoo.so.1" is taken as it is. A name without a
// directory is looked for in the installation's binary directory, then beside this library, then on the system's
// library path.
#pragma once

#include <cstddef>
#include <cstdint>

#include "trelk/nuk/thr/thr_export.h"

// A loaded library; 0 means none.
using THR_DRL_HANDLE = uint64_t;

using THR_DRL_LOAD_FUNC = THR_DRL_HANDLE (*)(const char* file_name);
using THR_DRL_UNLOAD_FUNC = int (*)(THR_DRL_HANDLE library);
using THR_LOAD_SYMBOLS_FUNC = void (*)(THR_DRL_HANDLE library, const char* file_name);

extern "C" {

// Marks the loader as initialised, which is what is_thr_loaded reports, and returns 0. Loading works without it.
THR_EXPORT int thr_drl_init();
THR_EXPORT void thr_drl_fini();
THR_EXPORT int is_thr_loaded();

// Returns 0 and records an error on failure. Match each success with thr_drl_unload.
THR_EXPORT THR_DRL_HANDLE thr_drl_load(const char* name);

// Returns non-zero when the library was released. Handle 0 is ignored.
THR_EXPORT int thr_drl_unload(THR_DRL_HANDLE library);

// Returns null and records an error on failure. Handle 0 stands for the executable itself.
THR_EXPORT void* thr_drl_find_function(THR_DRL_HANDLE library, const char* name);

// 1 when the library is mapped into the process, or when its file can be found. Neither call loads anything.
THR_EXPORT int thr_drl_is_loaded(const char* name);
THR_EXPORT int thr_drl_is_loadable(const char* name);

// Writes the library's file name into `destination`, which must hold max_length + 1 bytes. A longer name leaves the
// buffer unchanged.
THR_EXPORT void thr_drl_construct_library_name(char* destination, size_t max_length, const char* name);

// The calling thread's last failure: the whole text, the file or function concerned, and the system's reason. Empty
// before the first failure, not cleared by a success, and valid until the thread's next failure.
THR_EXPORT const char* thr_drl_get_error();
THR_EXPORT const char* thr_drl_get_error_data();
THR_EXPORT const char* thr_drl_get_system_error();

// Replaces the system's load and unload calls; nulls restore them.
THR_EXPORT void thr_drl_register_funcs(THR_DRL_LOAD_FUNC load, THR_DRL_UNLOAD_FUNC unload);

// Called after each attempt of the system's loader, also after a failed one (with handle 0).
THR_EXPORT void thr_set_load_symbols_func(THR_LOAD_SYMBOLS_FUNC load_symbols);
}
