// The kinds of segment. A transfer operator names the kind of file that may hold its class, so that the compiler
// refuses a member that does not belong there; PDB_ANY_SEG_BASE is at home in all of them.
//
// Kinds are views of a writer or a reader. They add no data and no virtual function, and must never be final.
#pragma once

#include <string>

#include "trelk/h/pdb_archive_sys.h"

class PDB_EXPORT PDB_SEGMENT : public PDB_BASE_SEGMENT {
protected:
    PDB_SEGMENT() = default;
    explicit PDB_SEGMENT(PDB_ARCHIVE& archive) : PDB_BASE_SEGMENT(archive) {}
};

template <class KIND>
class PDB_EXPORT PDB_BASE_SEGMENT_TEMPLATE : public KIND {
public:
    PDB_BASE_SEGMENT_TEMPLATE() = default;
    explicit PDB_BASE_SEGMENT_TEMPLATE(PDB_ARCHIVE& archive) : KIND(archive) {}

    static std::string filename(PDB_ARCHIVE& archive, const char* name) {
        return PDB_BASE_SEGMENT::filename(archive, name, KIND::extension());
    }
    // A failure is ignored.
    static void delete_file(PDB_ARCHIVE& archive, const char* name) {
        PDB_BASE_SEGMENT::delete_file(archive, name, KIND::extension());
    }
};

template <class KIND>
class PDB_EXPORT PDB_SEGMENT_TEMPLATE : public PDB_BASE_SEGMENT_TEMPLATE<KIND> {
public:
    using PDB_BASE_SEGMENT_TEMPLATE<KIND>::PDB_BASE_SEGMENT_TEMPLATE;
};

// Declares the kind NAME, whose files end in `file_extension`, below the segment class BASE.
// clang-format off
#define PDB_SEGMENT_KIND(NAME, BASE, file_extension)              \
    class PDB_EXPORT NAME : public BASE {                         \
    public:                                                       \
        static const char* extension() { return file_extension; } \
                                                                  \
    protected:                                                    \
        NAME() = default;                                         \
        explicit NAME(PDB_ARCHIVE& archive) : BASE(archive) {}    \
    }
// clang-format on

PDB_SEGMENT_KIND(PDB_WRONG_SEGMENT_BASE, PDB_SEGMENT, "");
PDB_SEGMENT_KIND(PDB_ANY_SEG_BASE, PDB_SEGMENT_TEMPLATE<PDB_WRONG_SEGMENT_BASE>, "");
PDB_SEGMENT_KIND(PDB_ODB_SEG_BASE, PDB_SEGMENT_TEMPLATE<PDB_ANY_SEG_BASE>, ".odb");
PDB_SEGMENT_KIND(PDB_PXB_SEG_BASE, PDB_SEGMENT_TEMPLATE<PDB_ANY_SEG_BASE>, ".pxb");

// The one place where a writer or a reader is taken for a kind, from which it does not derive.
template <class SEGMENT>
__attribute__((no_sanitize("vptr"))) SEGMENT& pdb_segment_cast(PDB_BASE_SEGMENT& segment) {
    static_assert(sizeof(SEGMENT) == sizeof(PDB_BASE_SEGMENT));
    return static_cast<SEGMENT&>(segment);
}
