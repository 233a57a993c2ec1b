// Makes std::string a persistent class, for members that point to one. A module that includes this registers it.
#pragma once

#include <string>

#include "trelk/h/brenvox_check_sys.h"
#include "trelk/nuk/pdb/pdb_class_thunk.h"

class PDB_STRING_THUNK : public PDB_STATIC_THUNK_INFO {
public:
    PDB_STRING_THUNK()
        : PDB_STATIC_THUNK_INFO(this, 0, allocate_bytes, allocate_object, make_array, make_string, destroy_string,
                                transfer_string, record_of, start_of, false, false, typeid(std::string),
                                sizeof(std::string), PDB_MODULE_TAG, __FILE__, __LINE__) {}

private:
    static void* make_array(const PDB_THUNK_INFO&, uint32_t count, MEM_UTILS_CHUNK_ALLOC*) {
        return new std::string[count];
    }
    static void make_string(void* memory) { ::new (memory) std::string(); }
    static void destroy_string(void* text) { std::destroy_at(static_cast<std::string*>(text)); }
    static void transfer_string(PDB_BASE_SEGMENT& segment, void* text) { *static_cast<std::string*>(text) << segment; }
    static const PDB_VIRTUAL_THUNK_INFO* record_of(void* text);
    static void* start_of(void* text) { return text; }
};

BRENVOX_MODULE_LOCAL inline PDB_STRING_THUNK pdb_string_thunk;

inline const PDB_VIRTUAL_THUNK_INFO* PDB_STRING_THUNK::record_of(void* /*text*/) {
    return &pdb_string_thunk;
}

template <>
struct PDB_RECORD_OF<std::string> {
    static const PDB_THUNK_INFO& get() { return pdb_string_thunk; }
};
