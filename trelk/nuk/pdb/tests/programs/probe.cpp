// Writes and reads a.odb, or with two libraries as arguments shows how they share a class.
#include <dlfcn.h>

#include <cstdio>

#include "trelk/nuk/pdb/tests/pdb_test_support.h"

namespace {

void* load(const char* path) {
    void* const library = dlopen(path, RTLD_NOW);
    const PDB_THUNK_INFO* record = reinterpret_cast<const PDB_THUNK_INFO* (*)()>(dlsym(library, "string_record"))();
    std::printf("%s %u %s\n", record->m_name, record->m_class_id, record->m_next == record ? "alone" : "shared");
    return library;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3) {
        void* const first = load(argv[1]);
        void* const second = load(argv[2]);
        dlclose(first);
        dlclose(load(argv[1]));
        dlclose(second);
        dlclose(load(argv[2]));
        return 0;
    }
    const auto transfer = [](PDB_BASE_SEGMENT& segment) { segment.xfr_word_value(1); };
    write_to(PDB_ARCHIVE("a.odb"), transfer, {CLW_ZSTD_COMPRESSION, 1});
    read_from(PDB_ARCHIVE("a.odb"), transfer);
}
