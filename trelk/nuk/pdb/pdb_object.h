// What the header of a persistent class needs. One line in the class declares its record and its transfer operator:
//
//     class SHAPE : public PDB_VIRTUAL_OBJECT {
//     public:
//         PDB_VIRTUAL_CLASS(SHAPE, PDB_ODB_SEG_BASE);
//         ...
//     };
//
// pdb_class_thunk.h shows the other half. The class needs a default constructor, which may be private and must set
// every member. A derived class without such a line is stored, and comes back, as its base.
#pragma once

#include "trelk/nuk/pdb/pdb_export.h"

class PDB_SEGMENT;
class PDB_STATIC_THUNK_INFO;
class PDB_VIRTUAL_THUNK_INFO;
class PDB_ANY_SEG_BASE;
class PDB_ODB_SEG_BASE;
class PDB_PXB_SEG_BASE;
template <class KIND>
class PDB_SEGMENT_TEMPLATE;
template <class T>
class PDB_CLASS_THUNK;
template <class T>
class PDB_ABSTRACT_CLASS_THUNK;

class PDB_EXPORT PDB_OBJECT_BASE {};

class PDB_EXPORT PDB_VIRTUAL_OBJECT_BASE : public PDB_OBJECT_BASE {
public:
    virtual ~PDB_VIRTUAL_OBJECT_BASE() = default;
    virtual void serialize(PDB_SEGMENT& segment) = 0;
    virtual const PDB_VIRTUAL_THUNK_INFO* pdb_thunk_info() const = 0;
    virtual void* pdb_this_ptr() const = 0;
};

// The base of polymorphic persistent classes.
class PDB_EXPORT PDB_VIRTUAL_OBJECT : public PDB_VIRTUAL_OBJECT_BASE {};

// Data that transfer code attaches to a class for the life of one segment (set_user_class_info).
class PDB_EXPORT PDB_USER_CLASS_INFO_BASE {
public:
    virtual ~PDB_USER_CLASS_INFO_BASE() = default;

    // Called after all objects, to write or read a section of its own through the segment, which a derived object
    // keeps. That section may only refer to objects that were transferred before.
    virtual void finalise() {}
};

// s_thunk is each library's own even when the class is exported: several libraries may compile one class, and each
// must build, and at its unload withdraw, a record of its own. Other libraries reach the record through pdb_thunk().
#define PDB_DETAIL_CLASS_MEMBERS(THUNK, CLASS, KIND)                   \
    friend class THUNK<CLASS>;                                         \
    __attribute__((visibility("hidden"))) static THUNK<CLASS> s_thunk; \
    static const PDB_STATIC_THUNK_INFO* pdb_thunk();                   \
    void operator<<(PDB_SEGMENT_TEMPLATE<KIND>& segment)

#define PDB_DETAIL_VIRTUAL_MEMBERS                                 \
    void serialize(PDB_SEGMENT& segment) override;                 \
    const PDB_VIRTUAL_THUNK_INFO* pdb_thunk_info() const override; \
    void* pdb_this_ptr() const override

// For a class without virtual functions. KIND is the kind of segment that may hold it; the line stands under `public`.
#define PDB_CLASS(CLASS, KIND)                            \
    void serialize(PDB_SEGMENT& segment);                 \
    const PDB_VIRTUAL_THUNK_INFO* pdb_thunk_info() const; \
    void* pdb_this_ptr() const;                           \
    PDB_DETAIL_CLASS_MEMBERS(PDB_CLASS_THUNK, CLASS, KIND)

// For a descendant of PDB_VIRTUAL_OBJECT.
#define PDB_VIRTUAL_CLASS(CLASS, KIND) \
    PDB_DETAIL_VIRTUAL_MEMBERS;        \
    PDB_DETAIL_CLASS_MEMBERS(PDB_CLASS_THUNK, CLASS, KIND)

// For one that is only ever stored as the base part of another.
#define PDB_ABSTRACT_CLASS(CLASS, KIND) \
    PDB_DETAIL_VIRTUAL_MEMBERS;         \
    PDB_DETAIL_CLASS_MEMBERS(PDB_ABSTRACT_CLASS_THUNK, CLASS, KIND)
