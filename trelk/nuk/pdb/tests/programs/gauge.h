// A persistent class that several libraries compile, and that each exports as a program's own classes often are.
#pragma once

#include <cstdint>

#include "trelk/nuk/pdb/pdb_class_thunk.h"

struct __attribute__((visibility("default"))) GAUGE {
    PDB_CLASS(GAUGE, PDB_ODB_SEG_BASE);
    int32_t level = 0;
};

extern "C" {

// Writes a segment whose root is a gauge at this level.
__attribute__((visibility("default"))) void gauge_write(const char* path, int32_t level);

// The level of the gauge that a segment holds.
__attribute__((visibility("default"))) int32_t gauge_read(const char* path);

// This library's own record of the class.
__attribute__((visibility("default"))) const PDB_THUNK_INFO* gauge_record();
}
