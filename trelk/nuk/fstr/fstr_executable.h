#pragma once

// The fixed names of the suite's executables; the rows are in data/executables.csv.
//
// Returned texts live as long as the library. A value or trait outside its enumeration is an internal error.
// Any thread may call these functions, also while libraries are still loading.

#include <list>

#include "trelk/nuk/fstr/fstr_executable_auto.h"
#include "trelk/nuk/fstr/fstr_export.h"

FSTR_EXPORT const char* fstr_get_app_name(FSTR_EXECUTABLE_ENUM executable);  // for display; rows may share one
FSTR_EXPORT const char* fstr_get_dbg_name(FSTR_EXECUTABLE_ENUM executable);
FSTR_EXPORT const char* fstr_get_exe_name(FSTR_EXECUTABLE_ENUM executable);  // the program file's base name
FSTR_EXPORT const char* fstr_get_rpt_name(FSTR_EXECUTABLE_ENUM executable);
FSTR_EXPORT const char* fstr_get_short_app_name(FSTR_EXECUTABLE_ENUM executable);  // "" for a row without one

FSTR_EXPORT bool fstr_test_trait_of(FSTR_EXECUTABLE_ENUM executable, FSTR_EXECUTABLE_TRAIT_ENUM trait);

// Finds a row by any of its names, trying the text as given, in lower case and in upper case. A shared name gives its
// first row; a null, empty or unknown text gives FSTR_EXECUTABLE_NONE.
FSTR_EXPORT FSTR_EXECUTABLE_ENUM fstr_get_executable_enum_by_string(const char* text);
FSTR_EXPORT bool fstr_exists_executable_enum_by_string(const char* text);

// All executables, in ascending order.
FSTR_EXPORT std::list<FSTR_EXECUTABLE_ENUM>::const_iterator fstr_begin_const_iter_for_fstr_executable_enum();
FSTR_EXPORT std::list<FSTR_EXECUTABLE_ENUM>::const_iterator fstr_end_const_iter_for_fstr_executable_enum();

// The row that the running program's file name finds. FSTR_EXECUTABLE_NONE for an unknown name, and for a program that
// does not lie beside the libraries.
FSTR_EXPORT FSTR_EXECUTABLE_ENUM fstr_get_module_enum();

// Whether the running program is the suite's main design program.
FSTR_EXPORT bool fstr_is_brenvox_exe();
