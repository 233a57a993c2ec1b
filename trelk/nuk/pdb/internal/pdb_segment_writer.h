#pragma once

#include <array>

#include "trelk/nuk/pdb/internal/pdb_identity_map.h"
#include "trelk/nuk/pdb/internal/pdb_section_writer.h"
#include "trelk/nuk/pdb/internal/pdb_value_transfers.h"

// Writes one segment: construct it, transfer the root, call finish().
class PDB_SEGMENT_WRITER final : public PDB_VALUE_TRANSFERS<PDB_SECTION_WRITER>, PDB_SECTION_WRITER::FLUSH_OBSERVER {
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
    // A reference whose word is stored as a placeholder, to be filled in with those that follow it. Each look-up of an
    // object is a cache miss in a large graph; looked up in a run, the misses overlap.
    struct DEFERRED_REFERENCE {
        std::byte* place;  // of the word, in the section's buffer
        void* start;
        PDB_CLASS_ENTRY* root;
        PDB_CLASS_ENTRY* entry;  // of the object's class
        bool extended;
    };
    static constexpr size_t DEFERRED_REFERENCES = 32;

    void before_flush() override { settle_references(); }
    void settle_references() override;
    uint32_t reference_word(const DEFERRED_REFERENCE& reference);

    void write_header(int16_t header_id);
    void write_user_sections();
    void write_footer();
    void write_characters(std::string_view text);
    // Returns the reference word, or 0 when it is left for later.
    int32_t write_reference(void* pointer, const PDB_THUNK_INFO& record);

    PDB_IDENTITY_MAP m_identities;
    std::array<DEFERRED_REFERENCE, DEFERRED_REFERENCES> m_deferred;
    size_t m_deferred_count = 0;
    // The class of the last plain reference, whose look-ups the next one of the same class is spared.
    const PDB_THUNK_INFO* m_plain_record = nullptr;
    PDB_CLASS_ENTRY* m_plain_root = nullptr;
    PDB_CLASS_ENTRY* m_plain_entry = nullptr;
};
