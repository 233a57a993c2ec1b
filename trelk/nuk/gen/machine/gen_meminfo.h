#pragma once

#include "trelk/nuk/gen/gen_export.h"

// Reports on the debug channel what the program `name` occupies at a `stage` of its flow (null means "start").
// Silent unless one of these settings, read at each call, is on:
//
//     profile_dll_usage     the bytes of the program directory's libraries that are loaded, and that are not
//     list_dll_details      with profile_dll_usage, also one line for each loaded library
//     report_modules_flow   tracked memory, working set and peak working set
//
// May be called from any thread.
GEN_EXPORT void gen_meminfo_report_dll_usage(const char* name, const char* stage);
