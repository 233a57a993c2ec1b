#include "trelk/nuk/pdb/internal/pdb_device_errors.h"

#include <cerrno>

#include "trelk/nuk/fio/fio_path.h"
#include "trelk/nuk/mem/mem_out_of_memory.h"
#include "trelk/nuk/osi/osi_sys.h"
#include "trelk/nuk/pdb/internal/pdb_access.h"
#include "trelk/nuk/pdb/internal/pdb_throw.h"

namespace {

// What reading and writing have in common.
template <class OPEN_ERRC, class TRANSFER_ERRC>
[[noreturn]] void throw_failure(const std::string& path, PDB_SYSTEM_ERROR error) {
    switch (error.code) {
        case ENOENT:
        case ENOTDIR:
            pdb_throw<PDB_INVALID_PATH_ERRC>(path);
        case ENOMEM:
            mem_out_of_memory();
        case ENOSPC:
        case EDQUOT:
            pdb_throw<PDB_DISK_FULL_ERRC>();
        default:
            break;
    }
    if (error.while_opening) {
        pdb_throw<OPEN_ERRC>(path, pdb_system_error_text(error));
    }
    pdb_throw<TRANSFER_ERRC>(path, pdb_system_error_text(error));
}

}  // namespace

void pdb_throw_read_failure(const std::string& path, PDB_SYSTEM_ERROR error) {
    if (osi_exists(path.c_str()) == 0) {
        pdb_throw<PDB_INVALID_PATH_ERRC>(path);
    }
    if (error.code == EACCES || error.code == EPERM) {
        pdb_throw<PDB_READ_PERMISSION_DENIED_ERRC>(path);
    }
    throw_failure<PDB_CANT_OPEN_FOR_READ_ERRC, PDB_READ_FAILED_ERRC>(path, error);
}

void pdb_throw_write_failure(const std::string& work_path, PDB_SYSTEM_ERROR error) {
    if (pdb_is_write_protected(work_path)) {
        pdb_throw<PDB_WRITE_PERMISSION_DENIED_ERRC>(work_path);
    }
    throw_failure<PDB_CANT_OPEN_FOR_WRITE_ERRC, PDB_WRITE_FAILED_ERRC>(work_path, error);
}

std::string pdb_directory_of(const std::string& path) {
    if (!FIO_PATH::is_path_length_within_operating_system_limits(path)) {
        pdb_throw<PDB_FILENAME_TOO_LONG_ERRC>(path);
    }
    return FIO_PATH(path).full_directory();
}
