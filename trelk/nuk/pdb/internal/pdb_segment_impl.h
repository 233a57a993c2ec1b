#pragma once

#include <memory>
#include <vector>

#include "trelk/h/pdb_archive_sys.h"
#include "trelk/nuk/pdb/internal/pdb_class_table.h"
#include "trelk/nuk/pdb/internal/pdb_dump.h"
#include "trelk/nuk/pdb/internal/pdb_file_lock.h"
#include "trelk/nuk/pdb/internal/pdb_format.h"
#include "trelk/nuk/pdb/internal/pdb_profiler.h"

// What the writer and the reader have in common: the file's name and lock, the header, the classes, the diagnostics.
class PDB_SEGMENT_IMPL : public PDB_BASE_SEGMENT {
public:
    void begin_dump_scope(const PDB_THUNK_INFO& record, void* object) final;
    void end_dump_scope() final;
    void begin_dump_subscope() final;
    void end_dump_subscope() final;
    bool test_and_mark_part(uint64_t word) final;
    bool is_usable() final { return true; }
    PDB_USER_CLASS_INFO_BASE* get_user_class_info(const PDB_THUNK_INFO& record) final;
    void set_user_class_info(const PDB_THUNK_INFO& record, PDB_USER_CLASS_INFO_BASE* info) final;

protected:
    PDB_SEGMENT_IMPL(PDB_ARCHIVE& archive, const char* name, const char* extension, bool writing);

    template <class T>
    void xfr_named(const char* field_name, T& value) {
        m_field_name = field_name;
        xfr(value);
    }
    // As a C string. False, with the text unchanged, for a stored null.
    bool xfr_text(const char* field_name, std::string& text);
    // The same where a null makes the file corrupt.
    void xfr_required_text(const char* field_name, std::string& text);

    // The fields that follow the version text.
    void xfr_rest_of_header();
    void xfr_stored_class(PDB_STORED_CLASS& stored);
    void xfr_elements(void* first, const PDB_THUNK_INFO& record, uint32_t count);
    void xfr_queued_objects();
    // Queues the objects of references whose transfer was left for later. A writer may leave them; a reader does not.
    virtual void settle_references() {}

    void profile(PDB_PROFILER::EVENT_TYPE type) { pdb_profile(m_profiler.get(), type); }
    void report_statistics(const char* prefix, uint64_t plain_bytes, uint64_t stored_bytes) const;

    // "Invalid pointer", with the class and the field where the dump knows them.
    [[noreturn]] void throw_invalid_pointer() const;

    const uint64_t m_start_time;
    const uint64_t m_memory_at_start;
    const std::unique_ptr<PDB_PROFILER> m_profiler;  // null unless switched on
    const PDB_FILE_LOCK m_lock;
    std::unique_ptr<PDB_DUMP> m_dump;  // null unless switched on
    PDB_HEADER m_header;
    PDB_CLASS_TABLE m_classes;

private:
    std::vector<uint64_t> m_marked_parts;
};
