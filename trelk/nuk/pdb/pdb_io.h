// Writing and reading the graph of persistent objects that one root pointer leads to.
//
//     void xfr_root(PDB_BASE_SEGMENT& segment, void*& root) { segment.xfr_ptr(root, *SHAPE::pdb_thunk()); }
//
//     PDB_ARCHIVE archive("db/top.");
//     void* root = shape;
//     pdb_write_ptr(archive, "shapes", ".odb", xfr_root, root, 1 << 16, 3, CLW_ZSTD_COMPRESSION);
//     pdb_read_ptr(archive, "shapes", ".odb", xfr_root, root);
//
// Failures are thrown as BRENVOX_EXCEPTION with a code of pdb_errc.h. Any thread may call these functions. Within a
// process one file, or one stream, has either one writer or any number of readers at a time, so transfer code must not
// open the file that it is working on.
#pragma once

#include <lzma.h>

#include <cstdint>

#include "trelk/h/brenvox_exception_sys.h"
#include "trelk/nuk/clw/clw_compression_type.h"
#include "trelk/nuk/pdb/pdb_archive.h"
#include "trelk/nuk/pdb/pdb_export.h"

class MEM_UTILS_CHUNK_ALLOC;
class PDB_BASE_SEGMENT;

using PDB_ROOT_TRANSFER = void (*)(PDB_BASE_SEGMENT& segment, void*& root);

// Two levels with a meaning of their own; all others are the codec's.
inline constexpr int PDB_NO_COMPRESSION = 0;
inline constexpr int PDB_CONFIGURED_LEVEL = -1;  // the setting PDB_COMPRESSION_LEVEL, 1 by default

// Makes missing directories. An existing file stays whole until its successor is safe on disk, whatever goes wrong.
// `chunk_size` is for LZ4 and Zstandard only. A size or a level that the codec cannot take is an internal error.
PDB_EXPORT void pdb_write_ptr(PDB_ARCHIVE& archive, const char* name, const char* extension, PDB_ROOT_TRANSFER xfr,
                              void*& root, uint32_t chunk_size, int level, CLW_COMPRESSION_TYPE type);

// The same with xz on several threads.
PDB_EXPORT void pdb_write_ptr_liblzma(PDB_ARCHIVE& archive, const char* name, const char* extension,
                                      PDB_ROOT_TRANSFER xfr, void*& root, const lzma_mt& options);

// The caller owns the objects. After a failure `root` is unchanged, and the objects made so far are lost. A file whose
// objects need more memory than there is, or more than its data can fill, is corrupt: memory runs out as a thrown
// PDB_CORRUPT_DATABASE_ERRC, not as the end of the process.
// Classes that allow it are taken from `chunks`. The last three arguments are ignored.
PDB_EXPORT void pdb_read_ptr(PDB_ARCHIVE& archive, const char* name, const char* extension, PDB_ROOT_TRANSFER xfr,
                             void*& root, MEM_UTILS_CHUNK_ALLOC* chunks = nullptr, const char* = nullptr, int = 0,
                             const char* = nullptr);

// Whether the header and the classes of a segment suit this process. The archive's name is the file's whole name.
PDB_EXPORT bool pdb_test_headers(PDB_ARCHIVE& archive);

// Describes a segment file on standard output.
PDB_EXPORT void pdb_dump_headers(const char* path, bool show_classes);
