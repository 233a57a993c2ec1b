// Process-wide switches for tests.
#pragma once

#include "trelk/nuk/pdb/pdb_export.h"

// While on, writers store a core signature that no reader accepts.
PDB_EXPORT void pdb_force_bad_core_signature_for_testing(bool on);

// From now on a file that is dropped without being finalised is no internal error.
PDB_EXPORT void pdb_disable_device_exit_check_for_testing();
