#include "trelk/nuk/pdb/pdb_segment.h"

#include "trelk/nuk/fio/fio_file_system.h"
#include "trelk/nuk/main_globals/main_thread_stack.h"
#include "trelk/nuk/pdb/internal/pdb_check.h"
#include "trelk/nuk/pdb/internal/pdb_registry.h"
#include "trelk/nuk/pdb/internal/pdb_throw.h"

PDB_BASE_SEGMENT::PDB_BASE_SEGMENT() : m_stack_end(main_thread_stack_limit(0)) {
    pdb_hold_registry();
}

PDB_BASE_SEGMENT::PDB_BASE_SEGMENT(bool writing, std::string file_name)
    : m_is_writing(writing),
      m_is_reading(!writing),
      m_file_name(std::move(file_name)),
      m_stack_end(main_thread_stack_limit(0)) {
    pdb_hold_registry();
}

PDB_BASE_SEGMENT::~PDB_BASE_SEGMENT() {
    pdb_release_registry();
}

void PDB_BASE_SEGMENT::throw_corrupt(const char* reason) const {
    pdb_throw<PDB_CORRUPT_DATABASE_ERRC>(m_file_name, reason);
}

void PDB_BASE_SEGMENT::throw_nested_too_deeply() const {
    constexpr const char* REASON = "Objects are nested too deeply";
    if (m_is_writing) {
        pdb_throw<PDB_WRITE_FAILED_ERRC>(m_file_name, REASON);  // the graph is too deep, and no file is at fault
    }
    throw_corrupt(REASON);
}

std::string PDB_BASE_SEGMENT::filename(PDB_ARCHIVE& db, const char* name, const char* extension) {
    PDB_CHECK(db.get_stream() == nullptr);
    PDB_CHECK(db.name() != nullptr);
    return std::string(db.name()) + (name != nullptr ? name : "") + (extension != nullptr ? extension : "");
}

void PDB_BASE_SEGMENT::delete_file(PDB_ARCHIVE& archive, const char* name, const char* extension) {
    FIO_FILE_SYSTEM::posix_remove(filename(archive, name, extension).c_str());
}
