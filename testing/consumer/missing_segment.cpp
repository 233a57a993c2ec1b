// Reads a segment that does not exist: the error must be thrown, and carry its text.
#include <cstdio>

#include "trelk/nuk/pdb/pdb_io.h"

int main() {
    PDB_ARCHIVE archive("absent/top.");
    void* root = nullptr;
    try {
        pdb_read_ptr(
            archive, "nets", ".odb", [](PDB_BASE_SEGMENT&, void*&) {}, root);
    } catch (const BRENVOX_EXCEPTION& error) {
        std::printf("refused: %s\n", error.message().to_string().c_str());
        return 0;
    }
    std::puts("read a segment that does not exist");
    return 1;
}
