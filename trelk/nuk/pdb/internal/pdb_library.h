// What the whole process shares, apart from the registry and the file locks.
#pragma once

#include <string>

#include "trelk/nuk/pdb/internal/pdb_debug.h"

// Notes on the report stream, if reporting is on, that the file is being read.
void pdb_report_read(const std::string& path);

bool pdb_bad_core_signature_is_forced();

// Reports a device that is destroyed without having been finalised, unless an exception excuses it.
void pdb_check_device_exit(bool finalised);
