// What the source file of a persistent class needs: its registration, and the means to write its transfer operator.
//
//     PDB_REGISTER_CLASS(CIRCLE, SHAPE, 0x5c1e0a01);  // the class, the root of its hierarchy, its signature
//
//     void CIRCLE::operator<<(PDB_SEGMENT_TEMPLATE<PDB_ODB_SEG_BASE>& segment) {
//         const PDB_OBJECT_SCOPE scope(segment, *this);
//         PDB_BASE_PART(segment, SHAPE);
//         PDB_FIELD(segment, m_radius);
//         PDB_FIELD(segment, m_neighbours);
//         PDB_BIT_FIELD(segment, m_is_filled, 1);
//     }
//
// The one operator both writes and reads. pdb_fields.h lists the forms of field.
#pragma once

#include <new>
#include <type_traits>

#include "trelk/nuk/pdb/pdb_fields.h"
#include "trelk/nuk/pdb/pdb_object.h"
#include "trelk/nuk/pdb/pdb_segment.h"
#include "trelk/nuk/pdb/pdb_thunk_info.h"

// The functions of a record that work on an existing T.
template <class T>
struct PDB_OBJECT_THUNKS {
    static T* typed(void* object) { return static_cast<T*>(object); }

    static void destruct(void* object) { typed(object)->~T(); }
    // Not a virtual call: the bytes must be those of the class that the reader is going to make.
    static void serialize(PDB_BASE_SEGMENT& segment, void* object) {
        typed(object)->T::serialize(pdb_segment_cast<PDB_SEGMENT>(segment));
    }
    static const PDB_VIRTUAL_THUNK_INFO* virtual_thunk(void* object) { return typed(object)->pdb_thunk_info(); }
    static void* this_ptr(void* object) { return typed(object)->pdb_this_ptr(); }
};

// The record of the class T.
template <class T>
class PDB_CLASS_THUNK : public PDB_STATIC_THUNK_INFO {
public:
    PDB_CLASS_THUNK(const PDB_THUNK_INFO* root, uint32_t signature, bool chunk_allocated, const char* subsystem,
                    const char* file, int line)
        : PDB_STATIC_THUNK_INFO(root, signature, allocate_bytes, allocate_object, make_array, make_object,
                                THUNKS::destruct, THUNKS::serialize, THUNKS::virtual_thunk, THUNKS::this_ptr,
                                chunk_allocated, std::is_polymorphic_v<T>, typeid(T), sizeof(T), subsystem, file,
                                line) {
        static_assert(alignof(T) <= alignof(uint64_t), "the database aligns objects to eight bytes");
    }

private:
    using THUNKS = PDB_OBJECT_THUNKS<T>;

    static void make_object(void* memory) { ::new (memory) T(); }

    static void* make_array(const PDB_THUNK_INFO& record, uint32_t count, MEM_UTILS_CHUNK_ALLOC* chunks) {
        void* elements = allocate_chunk_array(record, count, chunks);
        return elements != nullptr ? elements : new T[count]();
    }
};

// The record of a class of which the database makes no objects. A file that holds one is corrupt.
template <class T>
class PDB_ABSTRACT_CLASS_THUNK : public PDB_STATIC_THUNK_INFO {
public:
    PDB_ABSTRACT_CLASS_THUNK(const PDB_THUNK_INFO* root, uint32_t signature, bool chunk_allocated,
                             const char* subsystem, const char* file, int line)
        : PDB_STATIC_THUNK_INFO(root, signature, allocate_bytes, refuse_object, refuse_array, refuse_to_make,
                                THUNKS::destruct, THUNKS::serialize, THUNKS::virtual_thunk, THUNKS::this_ptr,
                                chunk_allocated, true, typeid(T), sizeof(T), subsystem, file, line) {}

private:
    using THUNKS = PDB_OBJECT_THUNKS<T>;

    static void refuse_to_make(void* /*memory*/) { refuse_construction(T::s_thunk); }
};

// The tag under which the module being compiled registers its classes.
#ifdef BRENVOX_MODULE_TAG
#define PDB_MODULE_TAG BRENVOX_MODULE_TAG
#else
#define PDB_MODULE_TAG "PDB"
#endif

// A root of another library is reached through its function; a class that is its own root names its own record.
#define PDB_DETAIL_ROOT(CLASS, ROOT) \
    (std::is_same_v<CLASS, ROOT> ? static_cast<const PDB_THUNK_INFO*>(&CLASS::s_thunk) : ROOT::pdb_thunk())

// clang-format off
#define PDB_DETAIL_REGISTER(CLASS, ROOT, signature, chunk_allocated)                   \
    const PDB_STATIC_THUNK_INFO* CLASS::pdb_thunk() { return &s_thunk; }               \
    const PDB_VIRTUAL_THUNK_INFO* CLASS::pdb_thunk_info() const { return &s_thunk; }   \
    void* CLASS::pdb_this_ptr() const { return const_cast<CLASS*>(this); }             \
    void CLASS::serialize(PDB_SEGMENT& segment) {                                      \
        pdb_call_transfer_operator(*this, &CLASS::operator<<, segment);                \
    }                                                                                  \
    decltype(CLASS::s_thunk) CLASS::s_thunk(PDB_DETAIL_ROOT(CLASS, ROOT), signature, chunk_allocated, PDB_MODULE_TAG,  \
                                            __FILE__, __LINE__)
// clang-format on

// Defines all that the line in the class declared, except the transfer operator, and registers the class at load.
#define PDB_REGISTER_CLASS(CLASS, ROOT, signature) PDB_DETAIL_REGISTER(CLASS, ROOT, signature, false)

// The same for a class whose objects a reader takes from the caller's chunk allocator, when it is given one.
#define PDB_REGISTER_CHUNK_ALLOCATED_CLASS(CLASS, ROOT, signature) PDB_DETAIL_REGISTER(CLASS, ROOT, signature, true)

template <class T, class SEGMENT>
void pdb_call_transfer_operator(T& object, void (T::*transfer)(SEGMENT&), PDB_BASE_SEGMENT& segment) {
    (object.*transfer)(pdb_segment_cast<SEGMENT>(segment));
}
