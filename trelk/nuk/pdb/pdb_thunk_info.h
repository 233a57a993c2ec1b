// The registry of persistent classes. A class enters it with the macros of pdb_object.h and pdb_class_thunk.h.
#pragma once

#include <cstdint>
#include <typeinfo>

#include "trelk/nuk/pdb/pdb_export.h"

class MEM_UTILS_CHUNK_ALLOC;
class PDB_BASE_SEGMENT;
class PDB_VIRTUAL_THUNK_INFO;

// The record through which the database makes, transfers and identifies objects of a class whose type it does not know.
// Constructing one registers the class and destroying it withdraws it. Records of one class in several libraries share
// a name and an identifier.
//
// The set of classes cannot change while a segment is open, so a registration waits for all segments to close:
// a thread must not load or unload a library with persistent classes from inside a transfer.
class PDB_EXPORT PDB_THUNK_INFO {
public:
    using RAW_MALLOC_FUNC = void* (*)(const PDB_THUNK_INFO&, uint32_t bytes);
    using ALLOCATE_FUNC = void* (*)(const PDB_THUNK_INFO&, MEM_UTILS_CHUNK_ALLOC*);
    using ALLOCATE_ARRAY_FUNC = void* (*)(const PDB_THUNK_INFO&, uint32_t count, MEM_UTILS_CHUNK_ALLOC*);
    using OBJECT_FUNC = void (*)(void*);
    using SERIALIZE_FUNC = void (*)(PDB_BASE_SEGMENT&, void*);
    using VIRTUAL_THUNK_FUNC = const PDB_VIRTUAL_THUNK_INFO* (*)(void*);
    using THIS_PTR_FUNC = void* (*)(void*);

    PDB_THUNK_INFO(const PDB_THUNK_INFO&) = delete;
    // Copies every field and tells the registry nothing.
    PDB_THUNK_INFO& operator=(const PDB_THUNK_INFO&) = default;

    // Zeroed bytes, for std::free.
    void* raw_malloc(uint32_t bytes) const { return m_raw_malloc(*this, bytes); }
    // Zeroed room for one object: from the allocator or, without one, from the heap, for `delete`. This and
    // allocate_array throw std::bad_alloc when the memory cannot be had, from the allocator too.
    void* allocate(MEM_UTILS_CHUNK_ALLOC* chunks) const { return m_allocate(*this, chunks); }
    // Constructed objects: from the allocator while it is enabled, else from the heap, for `delete[]`.
    void* allocate_array(uint32_t count, MEM_UTILS_CHUNK_ALLOC* chunks) const {
        return m_allocate_array(*this, count, chunks);
    }
    void construct(void* memory) const { m_construct(memory); }
    void destruct(void* object) const { m_destruct(object); }
    void serialize(PDB_BASE_SEGMENT& segment, void* object) const { m_serialize(segment, object); }
    // The record of the object's dynamic class, and the start of the complete object.
    const PDB_VIRTUAL_THUNK_INFO* virtual_thunk(void* object) const { return m_virtual_thunk(object); }
    void* this_ptr(void* object) const { return m_this_ptr(object); }

    // True for a class of which the database makes no objects.
    bool is_abstract() const;

    const PDB_THUNK_INFO* m_root;  // the top of the hierarchy; a root names itself
    uint32_t m_signature;          // the version of the stored form: change it whenever that form changes
    RAW_MALLOC_FUNC m_raw_malloc;
    ALLOCATE_FUNC m_allocate;
    ALLOCATE_ARRAY_FUNC m_allocate_array;
    OBJECT_FUNC m_construct;
    OBJECT_FUNC m_destruct;
    SERIALIZE_FUNC m_serialize;
    VIRTUAL_THUNK_FUNC m_virtual_thunk;
    THIS_PTR_FUNC m_this_ptr;
    bool m_chunk_allocated;  // a reader takes objects from its chunk allocator, if it has one
    bool m_is_polymorphic;
    const std::type_info* m_type_info;
    uint64_t m_size;
    char* m_name = nullptr;            // as files name the class; owned by the registry
    uint32_t m_class_id = 0;           // depends on the order of loading, and is never stored
    PDB_THUNK_INFO* m_prev = nullptr;  // the ring of the records with this name
    PDB_THUNK_INFO* m_next = nullptr;
    const char* m_subsystem;  // where the class was registered
    const char* m_file;
    int32_t m_line;
    uint32_t m_use_count = 1;

    static uint32_t s_number_of_classes;             // identifiers ever handed out
    static uint64_t s_largest_class_size;            // never lowered
    static const PDB_THUNK_INFO* s_thunk_info_list;  // always null

protected:
    PDB_THUNK_INFO(const PDB_THUNK_INFO* root, uint32_t signature, RAW_MALLOC_FUNC raw_malloc, ALLOCATE_FUNC allocate,
                   ALLOCATE_ARRAY_FUNC allocate_array, OBJECT_FUNC construct, OBJECT_FUNC destruct,
                   SERIALIZE_FUNC serialize, VIRTUAL_THUNK_FUNC virtual_thunk, THIS_PTR_FUNC this_ptr,
                   bool chunk_allocated, bool is_polymorphic, const std::type_info& type, uint64_t size,
                   const char* subsystem, const char* file, int line);
    ~PDB_THUNK_INFO();

    // The functions of a record that do not depend on the type.
    static void* allocate_bytes(const PDB_THUNK_INFO& record, uint32_t bytes);
    static void* allocate_object(const PDB_THUNK_INFO& record, MEM_UTILS_CHUNK_ALLOC* chunks);
    // Null unless there is an enabled allocator. The count stands in the eight bytes before the elements.
    static void* allocate_chunk_array(const PDB_THUNK_INFO& record, uint32_t count, MEM_UTILS_CHUNK_ALLOC* chunks);

    // Their counterparts for an abstract class: internal errors at the place of its registration.
    [[noreturn]] static void* refuse_object(const PDB_THUNK_INFO& record, MEM_UTILS_CHUNK_ALLOC* chunks);
    [[noreturn]] static void* refuse_array(const PDB_THUNK_INFO& record, uint32_t count, MEM_UTILS_CHUNK_ALLOC* chunks);
    [[noreturn]] static void refuse_construction(const PDB_THUNK_INFO& record);

private:
    friend class PDB_SEGMENT_READER;

    void register_class_thunk();
    // Null for an unknown name. Only an open segment may ask.
    static const PDB_THUNK_INFO* find(const char* name);
    // The caller frees the name with delete[].
    static char* alloc_type_name(const std::type_info& type);
};

// A record as that of an object's dynamic class.
class PDB_EXPORT PDB_VIRTUAL_THUNK_INFO : public PDB_THUNK_INFO {
protected:
    using PDB_THUNK_INFO::PDB_THUNK_INFO;
    ~PDB_VIRTUAL_THUNK_INFO() = default;
};

// A record as that of a class named in the source.
class PDB_EXPORT PDB_STATIC_THUNK_INFO : public PDB_VIRTUAL_THUNK_INFO {
protected:
    using PDB_VIRTUAL_THUNK_INFO::PDB_VIRTUAL_THUNK_INFO;
    ~PDB_STATIC_THUNK_INFO() = default;
};
