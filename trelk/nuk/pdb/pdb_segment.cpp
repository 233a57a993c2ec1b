#include "trelk/nuk/pdb/pdb_segment.h"

#include "trelk/nuk/fio/fio_file_system.h"
#include "trelk/nuk/main_globals/main_thread_stack.h"
#include "trelk/nuk/pdb/internal/pdb_check.h"
#include "trelk/nuk/pdb/internal/pdb_registry.h"
#include "trelk/nuk/pdb/internal/pdb_throw.h"

namespace {

// Enough stack to make and throw an error, and for one level of a class's transfer code between two checks.
constexpr size_t STACK_RESERVE = 64 << 10;

}  // namespace

PDB_BASE_SEGMENT::PDB_BASE_SEGMENT() : m_stack_limit(main_thread_stack_limit(STACK_RESERVE)) {
    pdb_hold_registry();
}

PDB_BASE_SEGMENT::PDB_BASE_SEGMENT(bool writing, std::string file_name)
    : m_is_writing(writing),
      m_is_reading(!writing),
      m_file_name(std::move(file_name)),
      m_stack_limit(main_thread_stack_limit(STACK_RESERVE)) {
    pdb_hold_registry();
}

PDB_BASE_SEGMENT::~PDB_BASE_SEGMENT() {
    pdb_release_registry();
}

void PDB_BASE_SEGMENT::throw_corrupt(const char* reason) const {
    pdb_throw<PDB_CORRUPT_DATABASE_ERRC>(m_file_name, reason);
}

void PDB_BASE_SEGMENT::throw_nested_too_deeply() const {
    throw_corrupt("Objects are nested too deeply");
}

std::string PDB_BASE_SEGMENT::filename(PDB_ARCHIVE& db, const char* name, const char* extension) {
    PDB_CHECK(db.get_stream() == nullptr);
    PDB_CHECK(db.name() != nullptr);
    return std::string(db.name()) + (name != nullptr ? name : "") + (extension != nullptr ? extension : "");
}

void PDB_BASE_SEGMENT::delete_file(PDB_ARCHIVE& archive, const char* name, const char* extension) {
    FIO_FILE_SYSTEM::posix_remove(filename(archive, name, extension).c_str());
}
