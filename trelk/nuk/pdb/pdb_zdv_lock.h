#pragma once

#include "trelk/nuk/pdb/pdb_export.h"

// A token without state.
class PDB_EXPORT PDB_ZDV_LOCK {
public:
    PDB_ZDV_LOCK& operator=(const PDB_ZDV_LOCK&) = default;
};
