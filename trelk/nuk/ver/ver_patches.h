// The patches installed on top of the release. They are listed in "brenvox_patch_log.txt" beside the executables, one
// identifier to a line, followed by ";1" when the patch changes the database format.
//
// The list is read during start-up. No other thread may use this library meanwhile; afterwards any may.
#pragma once

#include <string>
#include <vector>

#include "trelk/nuk/ver/ver_export.h"

// Reads the patch log in that directory, if there is one. Null does nothing.
VER_EXPORT void ver_set_module_path(const char* directory);

// Replaces the list; it is empty, and the result false, when the file cannot be read.
VER_EXPORT bool ver_read_velk_patch_file(const std::string& path);

// A patch named twice is listed once, at its last mention.
VER_EXPORT const std::vector<std::string>& ver_get_velk_patches_list();

// The identifiers, each after the minor version, joined by commas: "001,002".
VER_EXPORT std::string ver_get_velk_patches_string();
