// Texts on their way into and out of Tcl. Any thread may call these, with an interpreter of its own or none.
#pragma once

#include <tcl.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "trelk/nuk/ytcl/ytcl_export.h"

// The words as a Tcl list, which is also the command that has exactly these words, whatever they hold:
//
//     ytcl_tcl_eval(interp, ytcl_make_list({"package", "require", name}), false);
YTCL_EXPORT std::string ytcl_make_list(const std::vector<std::string>& words);

// Escapes the text in place for use between double quotes, and nowhere else: each of " $ [ \ ] { | } gets a backslash
// and a tab becomes four blanks.
YTCL_EXPORT std::string& ytcl_transform_string(std::string& text);

inline constexpr size_t YTCL_POINTER_TEXT_SIZE = 19;

// Writes "0X" and 16 hexadecimal digits into a buffer of YTCL_POINTER_TEXT_SIZE bytes. Returns 0, or 1 on failure.
YTCL_EXPORT int ytcl_ptr_to_string(char* buffer, void* pointer);

// Reads that back, or any 64-bit integer in C notation. On TCL_ERROR a non-null `interp` is told why.
YTCL_EXPORT int ytcl_get_ptr(Tcl_Interp* interp, const char* text, int64_t* value);
