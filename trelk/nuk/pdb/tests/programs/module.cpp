// A library whose only work is to register std::string.
#include "trelk/h/pdb_classid_sys.h"

extern "C" __attribute__((visibility("default"))) const PDB_THUNK_INFO* string_record() {
    return &pdb_string_thunk;
}
