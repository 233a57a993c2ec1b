// A library that registers, writes and reads the gauge. Two copies of it are loaded into one process.
#include "trelk/nuk/pdb/tests/programs/gauge.h"

#include "trelk/nuk/pdb/pdb_io.h"

PDB_REGISTER_CLASS(GAUGE, GAUGE, 0x6a0e0001);

void GAUGE::operator<<(PDB_SEGMENT_TEMPLATE<PDB_ODB_SEG_BASE>& segment) {
    const PDB_OBJECT_SCOPE scope(segment, *this);
    PDB_FIELD(segment, level);
}

namespace {

void transfer_root(PDB_BASE_SEGMENT& segment, void*& root) {
    segment.xfr_ptr(root, *GAUGE::pdb_thunk());
}

}  // namespace

void gauge_write(const char* path, int32_t level) {
    GAUGE gauge;
    gauge.level = level;
    void* root = &gauge;
    PDB_ARCHIVE archive(path);
    pdb_write_ptr(archive, "", nullptr, transfer_root, root, 0, PDB_NO_COMPRESSION, CLW_ZLIB_COMPRESSION);
}

int32_t gauge_read(const char* path) {
    void* root = nullptr;
    PDB_ARCHIVE archive(path);
    pdb_read_ptr(archive, "", nullptr, transfer_root, root);
    const auto* const gauge = static_cast<const GAUGE*>(root);
    const int32_t level = gauge->level;
    delete gauge;
    return level;
}

const PDB_THUNK_INFO* gauge_record() {
    return &GAUGE::s_thunk;
}
