#pragma once

#include <array>
#include <cstdio>
#include <optional>

#include "trelk/nuk/pdb/internal/pdb_section_reader.h"
#include "trelk/nuk/pdb/internal/pdb_value_transfers.h"

// Reads one segment: construct it, transfer the root, call read_objects() and finalise(). Nothing in the file is
// trusted: whatever does not fit is thrown as an error code.
class PDB_SEGMENT_READER final : public PDB_VALUE_TRANSFERS<PDB_SECTION_READER> {
public:
    // With `headers_only` nothing is read yet, and the next call is check_headers().
    PDB_SEGMENT_READER(PDB_ARCHIVE& archive, const char* name, const char* extension, MEM_UTILS_CHUNK_ALLOC* chunks,
                       bool headers_only);
    ~PDB_SEGMENT_READER() override;

    // Reads the header and, with `classes`, the class table. With a dump file they are printed there, and the classes
    // are not looked up.
    void check_headers(std::FILE* dump_file, bool classes);
    // Fills all that the root has referred to.
    void read_objects();
    void finalise();

    void xfr_owned_ptr(void*& pointer, const PDB_THUNK_INFO& record) override;
    void xfr_polymorphic_owned_ptr(void*& pointer, const PDB_THUNK_INFO& record) override;
    void xfr_object_array(void*& first, const PDB_THUNK_INFO& record, uint32_t count, bool use_chunk_allocator,
                          bool bitwise) override;
    void xfr_ptr(void*& pointer, const PDB_THUNK_INFO& record) override;
    void check_unique_ptr(void*& /*pointer*/, const PDB_THUNK_INFO& /*record*/) override {}
    void xfr_string_chars(uint32_t length, const std::string& text) override;
    void xfr_c_str(char*& text) override;

private:
    // In pdb_segment_reader_headers.cpp.
    void open_body();
    void read_header(std::FILE* dump_file, const char* if_unfinished, const char* if_foreign);
    void read_header_size(int32_t version_number, uint64_t position);
    void print_header(std::FILE* dump_file) const;
    void check_core_signature(std::FILE* dump_file) const;
    void read_class_table(std::FILE* dump_file, const std::string& version);
    void reserve_queues();
    const PDB_THUNK_INFO& match_class(const PDB_STORED_CLASS& stored, const std::string& version) const;

    void require(bool condition, const char* reason) const {
        if (!condition) [[unlikely]] {
            throw_corrupt(reason);
        }
    }
    PDB_CLASS_ENTRY& stored_class(uint16_t index, const char* if_missing = "class_id <= m_number_of_db_classes");

    void* create_object(const PDB_THUNK_INFO& record);
    void read_owned(void* object, const PDB_THUNK_INFO& record);
    void* read_reference(int32_t word, const PDB_THUNK_INFO& declared);
    PDB_SHARED_OBJECT first_reference(uint16_t index, PDB_CLASS_ENTRY& root, const PDB_THUNK_INFO& declared);
    PDB_SHARED_OBJECT repeated_reference(int32_t distance, PDB_CLASS_ENTRY& root);
    void look_ahead(PDB_CLASS_ENTRY& root);
    // `offset` is that of an extended reference.
    void check_target(const PDB_SHARED_OBJECT& object, const PDB_THUNK_INFO& declared,
                      std::optional<int16_t> offset) const;
    void check_polymorphism(const PDB_THUNK_INFO& actual, const PDB_THUNK_INFO& declared) const;
    // The part of the object that is of the declared class.
    void* base_part(const PDB_SHARED_OBJECT& object, const PDB_THUNK_INFO& declared) const;

    uint16_t m_number_of_db_classes = 0;

    // A repeated reference waits for its object's entry in a large table, which is a miss of the caches. The words
    // that follow in the buffer are read as if they were references of the same hierarchy, and the entries of the ids
    // that they would ask for are fetched ahead. Each guess is kept, so that a reference that finds its own guess
    // right moves the look ahead on, and one that finds it wrong starts it again from itself.
    struct GUESS {
        const std::byte* place = nullptr;  // just after a word
        uint32_t id = 0;                   // the last repeated id after it
    };
    static constexpr size_t WORDS_AHEAD = 32;
    // A table of fewer objects stays in the caches, where fetching ahead costs more than it saves.
    static constexpr uint32_t OBJECTS_TO_LOOK_AHEAD_FOR = 1 << 17;
    static constexpr size_t GUESSES = 64;
    const std::byte* m_ahead_place = nullptr;
    uint32_t m_ahead_id = 0;
    const PDB_CLASS_ENTRY* m_ahead_root = nullptr;
    std::array<GUESS, GUESSES> m_guesses{};
};
