#pragma once

#include "trelk/nuk/pdb/internal/pdb_identity_map.h"
#include "trelk/nuk/pdb/internal/pdb_section_writer.h"
#include "trelk/nuk/pdb/internal/pdb_value_transfers.h"

// Writes one segment: construct it, transfer the root, call finish().
class PDB_SEGMENT_WRITER final : public PDB_VALUE_TRANSFERS<PDB_SECTION_WRITER> {
public:
    // `threads` is for xz only, may be null, and must outlive the writer.
    PDB_SEGMENT_WRITER(PDB_ARCHIVE& archive, const char* name, const char* extension,
                       const PDB_COMPRESSION_INFO& compression, const lzma_mt* threads);
    ~PDB_SEGMENT_WRITER() override;

    // Writes all that the root has referred to, and commits the file.
    void finish();

    void xfr_owned_ptr(void*& pointer, const PDB_THUNK_INFO& record) override;
    void xfr_polymorphic_owned_ptr(void*& pointer, const PDB_THUNK_INFO& record) override;
    void xfr_object_array(void*& first, const PDB_THUNK_INFO& record, uint32_t count, bool use_chunk_allocator,
                          bool bitwise) override;
    void xfr_ptr(void*& pointer, const PDB_THUNK_INFO& record) override;
    void check_unique_ptr(void*& pointer, const PDB_THUNK_INFO& record) override;
    void xfr_string_chars(uint32_t length, const std::string& text) override;
    void xfr_c_str(char*& text) override;

private:
    void write_header(int16_t header_id);
    void write_user_sections();
    void write_footer();
    void write_characters(std::string_view text);
    // Returns the reference word.
    int32_t write_reference(void* pointer, const PDB_THUNK_INFO& record);

    PDB_IDENTITY_MAP m_identities;
};
