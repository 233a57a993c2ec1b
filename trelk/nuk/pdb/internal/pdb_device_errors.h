// How the failures of files and streams become error codes.
#pragma once

#include <ios>
#include <string>

#include "trelk/nuk/pdb/internal/pdb_check.h"
#include "trelk/nuk/pdb/internal/pdb_throw.h"

[[noreturn]] void pdb_throw_read_failure(const std::string& path, PDB_SYSTEM_ERROR error);
[[noreturn]] void pdb_throw_write_failure(const std::string& work_path, PDB_SYSTEM_ERROR error);

// The directory of a segment file. Throws for a name that is too long.
std::string pdb_directory_of(const std::string& path);

// Throws ERRC if the stream has failed before the operation or fails in it.
template <class ERRC, class OPERATION>
void pdb_attempt_on_stream(const std::ios& stream, OPERATION operation) {
    try {
        if (!stream.fail()) {
            operation();
        }
    } catch (const std::ios::failure&) {
        pdb_throw<ERRC>();
    }
    if (stream.fail()) {
        pdb_throw<ERRC>();
    }
}
