#include "trelk/nuk/pdb/tests/shapes.h"

PDB_REGISTER_CHUNK_ALLOCATED_CLASS(SQUARE, SHAPE, 0xf0000005);
PDB_REGISTER_CHUNK_ALLOCATED_CLASS(CIRCLE, SHAPE, 4);
PDB_REGISTER_CHUNK_ALLOCATED_CLASS(SHAPE, SHAPE, 3);
PDB_REGISTER_CHUNK_ALLOCATED_CLASS(LABEL, LABEL, 2);
PDB_REGISTER_CHUNK_ALLOCATED_CLASS(LAYER, LAYER, 1);

void LAYER::operator<<(ODB_SEGMENT& segment) {
    const PDB_OBJECT_SCOPE scope(segment, *this);
    PDB_FIELD(segment, number);
    PDB_FIELD(segment, top);
}

void LABEL::operator<<(ODB_SEGMENT& segment) {
    PDB_FIELD(segment, size);
}

void SHAPE::operator<<(ODB_SEGMENT& segment) {
    PDB_FIELD(segment, next);
}

void CIRCLE::operator<<(ODB_SEGMENT& segment) {
    PDB_BASE_PART(segment, SHAPE);
    PDB_BASE_PART(segment, LABEL);
    PDB_FIELD(segment, layer);
    PDB_FIELD(segment, label);
}

void SQUARE::operator<<(ODB_SEGMENT& segment) {
    PDB_BASE_PART(segment, SHAPE);
    PDB_OWNED_FIELD(segment, inner);
}

DRAWING::DRAWING() {
    circle.next = &square;
    circle.size = 9;
    circle.layer = &layer;
    circle.label = &circle;
    square.next = &circle;
    square.inner = &inner;
    layer.number = 7;
    layer.top = &square;
}

std::string DRAWING::write(CODEC codec) {
    SHAPE* root = &circle;
    return write_segment([&](ODB_SEGMENT& segment) { pdb_xfr(segment, root); }, codec);
}

SHAPE* read_drawing(const std::string& file, CHUNKS& chunks) {
    SHAPE* root = nullptr;
    read_segment(
        file, [&](ODB_SEGMENT& segment) { pdb_xfr(segment, root); }, &chunks);
    return root;
}
