#include "trelk/nuk/pdb/internal/pdb_segment_writer.h"

#include <cstring>
#include <span>
#include <utility>

#include "trelk/nuk/pdb/internal/pdb_check.h"
#include "trelk/nuk/pdb/internal/pdb_library.h"
#include "trelk/nuk/pdb/pdb_error.h"
#include "trelk/nuk/ver/ver_build.h"

PDB_SEGMENT_WRITER::PDB_SEGMENT_WRITER(PDB_ARCHIVE& archive, const char* name, const char* extension,
                                       const PDB_COMPRESSION_INFO& compression, const lzma_mt* threads)
    : PDB_VALUE_TRANSFERS(archive, name, extension) {
    m_sections.set_flush_observer(this);
    m_header.m_version_string = ver_get_full_version(true);
    m_header.m_compression_info = compression;
    m_header.m_core_signature = pdb_bad_core_signature_is_forced() ? "test_signature" : PDB_CORE_SIGNATURE;
    write_header(PDB_HEADER_UNFINISHED);
    m_header.m_size_of_header = m_header.m_end_of_header_pos = static_cast<uint16_t>(m_sections.position());
    if (compression.is_enabled) {
        m_sections.start_compression(compression, threads);
    }
}

PDB_SEGMENT_WRITER::~PDB_SEGMENT_WRITER() {
    report_statistics("Writing ", m_sections.plain_bytes(), m_sections.stored_bytes());
}

void PDB_SEGMENT_WRITER::finish() {
    profile(PDB_PROFILER::SERIALISATION);
    xfr_queued_objects();
    write_user_sections();
    m_header.m_size_of_body = m_sections.end_section();
    m_header.m_end_of_body_pos = m_sections.position();

    write_footer();
    m_header.m_size_of_footer = m_sections.end_section();
    m_header.m_end_of_footer = m_sections.position();

    m_sections.rewind();
    write_header(PDB_HEADER_COMPLETE);
    profile(PDB_PROFILER::FINALISATION);
    m_sections.finalise();
}

void PDB_SEGMENT_WRITER::write_header(int16_t header_id) {
    const uint32_t unused_word = 0;
    const uint16_t unused_half_word = 0;
    xfr_named("HEADER: version_number", PDB_FORMAT_VERSION);
    xfr_named("HEADER: header_id", header_id);
    xfr_named("HEADER: (UNUSED)", unused_word);
    xfr_named("HEADER: (UNUSED)", unused_half_word);
    xfr_named("HEADER: m_size_of_header", m_header.m_size_of_header);
    xfr_named("HEADER: m_end_of_header_pos", m_header.m_end_of_header_pos);
    xfr_text(header_id == PDB_HEADER_COMPLETE ? "HEADER: version_string" : "HEADER: m_version_string",
             m_header.m_version_string);
    xfr_rest_of_header();
    m_sections.end_section();
    m_field_name = nullptr;
}

void PDB_SEGMENT_WRITER::write_user_sections() {
    for (uint32_t index = 1; index <= m_classes.size(); ++index) {
        if (const PDB_CLASS_ENTRY& entry = m_classes.at(index); entry.user_info) {
            ++m_header.m_num_user_sections;
            xfr(entry.index);
            entry.user_info->finalise();
        }
    }
}

void PDB_SEGMENT_WRITER::write_footer() {
    const uint16_t number_of_classes = m_classes.size();
    xfr_named("FOOTER: number_of_classes", number_of_classes);
    xfr_text("FOOTER: m_root_type_name", m_root_type_name);
    for (uint32_t index = 1; index <= number_of_classes; ++index) {
        const PDB_CLASS_ENTRY& entry = m_classes.at(index);
        PDB_STORED_CLASS stored{.class_id = entry.index,
                                .class_size = static_cast<uint32_t>(entry.record->m_size),
                                .hash_value = entry.record->m_signature,
                                .number_of_instances = entry.number_of_instances,
                                .ptr_table_size = entry.object_count + 1,
                                .class_name = entry.record->m_name};
        xfr_stored_class(stored);
    }
}

void PDB_SEGMENT_WRITER::xfr_owned_ptr(void*& pointer, const PDB_THUNK_INFO& record) {
    char present = pointer != nullptr;
    xfr(present);
    if (present) {
        check_stack();
        record.serialize(*this, pointer);
    }
}

void PDB_SEGMENT_WRITER::xfr_polymorphic_owned_ptr(void*& pointer, const PDB_THUNK_INFO& record) {
    if (pointer == nullptr) {
        xfr(uint16_t{0});
        return;
    }
    PDB_CLASS_ENTRY& entry = m_classes.meet(*record.virtual_thunk(pointer));
    xfr(entry.index);
    ++entry.number_of_instances;
    check_stack();
    entry.record->serialize(*this, record.this_ptr(pointer));
}

void PDB_SEGMENT_WRITER::xfr_object_array(void*& first, const PDB_THUNK_INFO& record, uint32_t count,
                                          bool /*use_chunk_allocator*/, bool bitwise) {
    if (count == 0) {
        return;
    }
    m_classes.meet(record).number_of_instances += count;
    if (bitwise) {
        xfr_bytes({static_cast<std::byte*>(first), count * record.m_size});
    } else {
        check_stack();
        xfr_elements(first, record, count);
    }
}

void PDB_SEGMENT_WRITER::xfr_ptr(void*& pointer, const PDB_THUNK_INFO& record) {
    int32_t word = 0;
    if (pointer == nullptr) {
        m_sections.transfer(word);
    } else {
        word = write_reference(pointer, record);
    }
    if (m_dump) [[unlikely]] {
        m_dump->print_reference(pointer, word);
    }
}

[[gnu::always_inline]] inline int32_t PDB_SEGMENT_WRITER::write_reference(void* pointer, const PDB_THUNK_INFO& record) {
    void* start = pointer;
    PDB_CLASS_ENTRY* root = nullptr;
    PDB_CLASS_ENTRY* entry = nullptr;
    bool extended = false;
    ptrdiff_t offset = 0;
    if (&record == m_plain_record) {
        root = m_plain_root;
        entry = m_plain_entry;
    } else {
        // An object of a class without virtual functions is of the pointer's class and starts where it points: no
        // call through the record is needed to find either, and its reference is never extended.
        const bool plain = !record.m_is_polymorphic;
        start = plain ? pointer : record.this_ptr(pointer);
        const PDB_THUNK_INFO& dynamic_class = plain ? record : *record.virtual_thunk(pointer);
        root = &m_classes.meet(*dynamic_class.m_root);
        // An object met before was met with its class, so meeting the class now numbers the classes as before.
        entry = &m_classes.meet(dynamic_class);
        offset = static_cast<std::byte*>(pointer) - static_cast<std::byte*>(start);
        extended = offset != 0 || root->record->m_class_id != record.m_root->m_class_id;
        if (extended) {
            PDB_CHECK(offset >= 0 && offset <= INT16_MAX);
        } else if (plain) {
            m_plain_record = &record;
            m_plain_root = root;
            m_plain_entry = entry;
        }
    }
    uint32_t word = 0;
    if (m_dump) [[unlikely]] {
        word = reference_word({m_sections.next_place(), start, root, entry, extended});  // the dump shows each word
    } else {
        m_identities.prefetch(start);
        // Filled in place: a copy made on the stack would be read back before its stores are done.
        DEFERRED_REFERENCE& reference = m_deferred[m_deferred_count++];
        reference.place = m_sections.next_place();
        reference.start = start;
        reference.root = root;
        reference.entry = entry;
        reference.extended = extended;
    }
    m_sections.transfer(word);
    if (extended) {
        m_sections.transfer(static_cast<int16_t>(offset));
        m_sections.transfer(root->index);
    }
    if (m_deferred_count == DEFERRED_REFERENCES) {
        settle_references();
    }
    return static_cast<int32_t>(word);
}

void PDB_SEGMENT_WRITER::settle_references() {
    for (const DEFERRED_REFERENCE& reference : std::span(m_deferred.data(), m_deferred_count)) {
        const uint32_t word = reference_word(reference);
        std::memcpy(reference.place, &word, sizeof word);
    }
    m_deferred_count = 0;
}

[[gnu::always_inline]] inline uint32_t PDB_SEGMENT_WRITER::reference_word(const DEFERRED_REFERENCE& reference) {
    PDB_CLASS_ENTRY& root = *reference.root;
    uint32_t word = 0;
    if (uint32_t& id = m_identities.id_of(reference.start, root.index); id == 0) {
        id = m_classes.enqueue(reference.start, *reference.entry);
        word = uint32_t{reference.entry->index} << PDB_REFERENCE_FLAG_BITS;
    } else {
        word = (id - std::exchange(root.last_repeated_id, id)) << PDB_REFERENCE_FLAG_BITS | PDB_REFERENCE_REPEATED;
    }
    return reference.extended ? word | PDB_REFERENCE_EXTENDED : word;
}

void PDB_SEGMENT_WRITER::check_unique_ptr(void*& pointer, const PDB_THUNK_INFO& record) {
    settle_references();
    const PDB_CLASS_ENTRY* const entry = pointer != nullptr ? m_classes.find(*record.virtual_thunk(pointer)) : nullptr;
    if (entry != nullptr && m_identities.id_of(record.this_ptr(pointer), entry->root->index) == 0) {
        pdb_internal_error("Uniqueness contract violated for class %s!", entry->record->m_name);
    }
}

void PDB_SEGMENT_WRITER::xfr_string_chars(uint32_t length, const std::string& text) {
    PDB_CHECK(length <= text.size());
    write_characters({text.data(), length});
}

void PDB_SEGMENT_WRITER::xfr_c_str(char*& text) {
    if (text == nullptr) {
        xfr_word_value(0);
        return;
    }
    const std::string_view characters = text;
    PDB_CHECK(characters.size() < UINT32_MAX);
    xfr_word_value(static_cast<uint32_t>(characters.size() + 1));
    write_characters(characters);
}

void PDB_SEGMENT_WRITER::write_characters(std::string_view text) {
    m_sections.transfer_bytes(std::as_bytes(std::span(text)));
    if (m_dump) {
        m_dump->print_text(text);
    }
}
