// Persistent classes for the tests. Shapes come from a chunk allocator, so that a failed read leaks nothing.
#pragma once

#include "trelk/nuk/mem/mem_chunk_alloc.h"
#include "trelk/nuk/pdb/tests/pdb_test_support.h"

struct SHAPE;

struct LAYER {
    PDB_CLASS(LAYER, PDB_ODB_SEG_BASE);
    int32_t number = 0;
    SHAPE* top = nullptr;
};

struct LABEL : PDB_VIRTUAL_OBJECT {
    PDB_VIRTUAL_CLASS(LABEL, PDB_ODB_SEG_BASE);
    int16_t size = 0;
};

struct SHAPE : PDB_VIRTUAL_OBJECT {
    PDB_ABSTRACT_CLASS(SHAPE, PDB_ODB_SEG_BASE);
    SHAPE* next = nullptr;
};

struct CIRCLE : SHAPE, LABEL {
    PDB_VIRTUAL_CLASS(CIRCLE, PDB_ODB_SEG_BASE);
    LAYER* layer = nullptr;
    LABEL* label = nullptr;
};

struct SQUARE : SHAPE {
    PDB_VIRTUAL_CLASS(SQUARE, PDB_ODB_SEG_BASE);
    SHAPE* inner = nullptr;  // stored in place
};

struct CHUNKS : MEM_UTILS_CHUNK_ALLOC {
    ~CHUNKS() { chunk_free_memory(); }
};

// A cycle through two hierarchies, with a pointer to a second base and an owned object.
struct DRAWING {
    DRAWING();
    std::string write(CODEC codec = {});

    CIRCLE circle;
    SQUARE square;
    SQUARE inner;
    LAYER layer;
};

SHAPE* read_drawing(const std::string& file, CHUNKS& chunks);
