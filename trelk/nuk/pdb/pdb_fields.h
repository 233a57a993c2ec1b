// The statements of a transfer operator. Each names its field for the dump, then writes or reads it.
#pragma once

#include <memory>
#include <type_traits>
#include <utility>

#include "trelk/h/pdb_stl_sys.h"

// A member in the form that its type selects: see pdb_xfr.
#define PDB_FIELD(segment, member) (pdb_name_field(segment, #member, __LINE__), pdb_xfr(segment, member))

// An object that only this member, a plain pointer or a std::unique_ptr, points to. It is stored in place.
#define PDB_OWNED_FIELD(segment, member) (pdb_name_field(segment, #member, __LINE__), pdb_xfr_owned(segment, member))

// An integer or bool member, which may be a bit field, in as few bytes as `bits` need.
#define PDB_BIT_FIELD(segment, member, bits) \
    PDB_DETAIL_FIELD_BY_VALUE(segment, member, pdb_base(segment).xfr_field(member, bits))

// A bool member in one byte instead of four.
#define PDB_BYTE_FIELD(segment, member) \
    PDB_DETAIL_FIELD_BY_VALUE(segment, member, pdb_base(segment).xfr_byte_value(member) != 0)

// The members of a base class.
#define PDB_BASE_PART(segment, BASE) (pdb_name_field(segment, #BASE, __LINE__), BASE::operator<<(segment))

// A writer stores nothing into the object, which other threads may be reading.
#define PDB_DETAIL_FIELD_BY_VALUE(segment, member, transfer) \
    (pdb_name_field(segment, #member, __LINE__),             \
     pdb_base(segment).is_reading() ? void(member = transfer) : void(transfer))

// Marks, for the dump, the fields that belong to one object.
class PDB_OBJECT_SCOPE {
public:
    template <class T>
    PDB_OBJECT_SCOPE(PDB_BASE_SEGMENT& segment, T& object) : m_segment(segment) {
        segment.begin_dump_scope(T::s_thunk, &object);
    }
    ~PDB_OBJECT_SCOPE() { m_segment.end_dump_scope(); }

    PDB_OBJECT_SCOPE(const PDB_OBJECT_SCOPE&) = delete;
    PDB_OBJECT_SCOPE& operator=(const PDB_OBJECT_SCOPE&) = delete;

private:
    PDB_BASE_SEGMENT& m_segment;
};

// Reading deletes the object that the pointer held before. An owned std::string needs pdb_classid_sys.h.
template <class T>
void pdb_xfr_owned(PDB_BASE_SEGMENT& segment, T*& pointer) {
    if (segment.is_reading()) {
        delete std::exchange(pointer, nullptr);
    }
    void* untyped = pointer;
    if constexpr (std::is_polymorphic_v<T>) {
        segment.xfr_polymorphic_owned_ptr(untyped, PDB_RECORD_OF<T>::get());
    } else {
        segment.xfr_owned_ptr(untyped, PDB_RECORD_OF<T>::get());
    }
    if (segment.is_reading()) {
        pointer = static_cast<T*>(untyped);
    }
}

template <class T>
void pdb_xfr_owned(PDB_BASE_SEGMENT& segment, std::unique_ptr<T>& owner) {
    T* pointer = segment.is_reading() ? nullptr : owner.get();
    pdb_xfr_owned(segment, pointer);
    if (segment.is_reading()) {
        owner.reset(pointer);
    }
}
