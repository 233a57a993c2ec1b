#include "trelk/nuk/pdb/internal/pdb_segment_reader.h"

#include <cstring>
#include <new>

#include "trelk/nuk/mem/mem_manager.h"
#include "trelk/nuk/pdb/internal/pdb_library.h"

namespace {

constexpr int64_t KILOBYTE = 1024;

}  // namespace

PDB_SEGMENT_READER::PDB_SEGMENT_READER(PDB_ARCHIVE& archive, const char* name, const char* extension,
                                       MEM_UTILS_CHUNK_ALLOC* chunks, bool headers_only)
    : PDB_VALUE_TRANSFERS(archive, name, extension) {
    m_chunk_allocator = chunks;
    if (!headers_only) {
        open_body();
    }
}

PDB_SEGMENT_READER::~PDB_SEGMENT_READER() {
    m_chunk_allocator = nullptr;
    report_statistics("Reading ", m_sections.plain_bytes(), m_sections.stored_bytes());
    if (const auto after = static_cast<int64_t>(MEM_MANAGER::current_total_memory()); after != 0) {
        const auto before = static_cast<int64_t>(m_memory_at_start);
        pdb_debug("Reading \"%s\": Total memory (KB) before: %lld, after: %lld, delta: %lld", m_file_name.c_str(),
                  static_cast<long long>(before / KILOBYTE), static_cast<long long>(after / KILOBYTE),
                  static_cast<long long>((after - before) / KILOBYTE));
    }
}

void PDB_SEGMENT_READER::read_objects() {
    profile(PDB_PROFILER::DESERIALISATION);
    xfr_queued_objects();
    for (uint64_t section = 0; section < m_header.m_num_user_sections; ++section) {
        uint16_t index = 0;
        xfr(index);
        require(index != 0, "class_info != nullptr");
        PDB_USER_CLASS_INFO_BASE* const info = stored_class(index).user_info.get();
        require(info != nullptr, "user_class_info != nullptr");
        info->finalise();
    }
}

void PDB_SEGMENT_READER::finalise() {
    profile(PDB_PROFILER::FINALISATION);
    m_sections.finalise();
}

void PDB_SEGMENT_READER::xfr_owned_ptr(void*& pointer, const PDB_THUNK_INFO& record) {
    char present = 0;
    xfr(present);
    pointer = present != 0 ? create_object(record) : nullptr;
    if (present != 0) {
        read_owned(pointer, record);
    }
}

void PDB_SEGMENT_READER::xfr_polymorphic_owned_ptr(void*& pointer, const PDB_THUNK_INFO& record) {
    uint16_t index = 0;
    xfr(index);
    if (index == 0) {
        pointer = nullptr;
        return;
    }
    PDB_CLASS_ENTRY& entry = stored_class(index, "class_id >= 0 && class_id <= m_number_of_db_classes");
    check_polymorphism(*entry.record, record);
    void* const object = create_object(*entry.record);
    pointer = base_part({object, &entry}, record);
    read_owned(object, *entry.record);
}

void PDB_SEGMENT_READER::xfr_object_array(void*& first, const PDB_THUNK_INFO& record, uint32_t count,
                                          bool use_chunk_allocator, bool bitwise) {
    if (count == 0) {
        first = nullptr;
        return;
    }
    const uint64_t size = uint64_t{count} * record.m_size;
    m_sections.expect(bitwise ? size : count);
    try {
        first = record.allocate_array(count, use_chunk_allocator ? m_chunk_allocator : nullptr);
    } catch (const std::bad_alloc&) {
        throw_corrupt("An array is larger than the memory");
    }
    if (bitwise) {
        xfr_bytes({static_cast<std::byte*>(first), size});
    } else {
        check_stack();
        xfr_elements(first, record, count);
    }
}

void PDB_SEGMENT_READER::xfr_ptr(void*& pointer, const PDB_THUNK_INFO& record) {
    int32_t word = 0;
    m_sections.transfer(word);
    // Most references of a large graph repeat one to an object of the one class of its hierarchy, which a reference
    // of the same declared class has already been checked against.
    // So does a first reference to an object of a class that was checked against the declared class before.
    if ((word & PDB_REFERENCE_EXTENDED) == 0 && word != 0 && !m_dump) [[likely]] {
        PDB_CLASS_ENTRY* const root = m_classes.find(*record.m_root);
        const int32_t number = word >> PDB_REFERENCE_FLAG_BITS;
        if ((word & PDB_REFERENCE_REPEATED) != 0) {
            if (root != nullptr && root->only_class != nullptr && root->only_class->known_first_base == &record) {
                pointer = repeated_reference(number, *root).address;
                return;
            }
        } else if (number >= 1 && number <= m_number_of_db_classes && root != nullptr) {
            PDB_CLASS_ENTRY& entry = m_classes.at(static_cast<uint16_t>(number));
            if (entry.known_first_base == &record && entry.root == root) {
                pointer = first_reference(static_cast<uint16_t>(number), *root, record).address;
                return;
            }
        }
    }
    pointer = word != 0 ? read_reference(word, record) : nullptr;
    if (m_dump) [[unlikely]] {
        m_dump->print_reference(pointer, word);
    }
}

void PDB_SEGMENT_READER::xfr_string_chars(uint32_t length, const std::string& text) {
    m_sections.read_text(const_cast<std::string&>(text), length);
    if (m_dump) {
        m_dump->print_text(text);
    }
}

void PDB_SEGMENT_READER::xfr_c_str(char*& text) {
    const uint32_t count = xfr_word_value(0);
    if (count == 0) {
        text = nullptr;
        return;
    }
    std::string characters;
    xfr_string_chars(count - 1, characters);
    text = new char[count];
    std::memcpy(text, characters.c_str(), count);
}

inline PDB_CLASS_ENTRY& PDB_SEGMENT_READER::stored_class(uint16_t index, const char* if_missing) {
    require(index >= 1 && index <= m_number_of_db_classes, if_missing);
    return m_classes.at(index);
}

inline void* PDB_SEGMENT_READER::create_object(const PDB_THUNK_INFO& record) {
    if (record.is_abstract()) {
        throw_invalid_pointer();
    }
    void* const object = record.allocate(record.m_chunk_allocated ? m_chunk_allocator : nullptr);
    record.construct(object);
    return object;
}

void PDB_SEGMENT_READER::read_owned(void* object, const PDB_THUNK_INFO& record) {
    check_stack();
    record.serialize(*this, object);
}

inline void* PDB_SEGMENT_READER::read_reference(int32_t word, const PDB_THUNK_INFO& declared) {
    const bool extended = (word & PDB_REFERENCE_EXTENDED) != 0;
    int16_t offset = 0;
    PDB_CLASS_ENTRY* root = m_classes.find(*declared.m_root);
    if (extended) {
        uint16_t root_index = 0;
        m_sections.transfer(offset);
        m_sections.transfer(root_index);
        root = &stored_class(root_index);
    }
    require(root != nullptr, "class_id <= m_number_of_db_classes");

    const int32_t number = word >> PDB_REFERENCE_FLAG_BITS;
    const PDB_SHARED_OBJECT object = (word & PDB_REFERENCE_REPEATED) != 0
                                         ? repeated_reference(number, *root)
                                         : first_reference(static_cast<uint16_t>(number), *root, declared);
    if (extended || object.dynamic_class->known_first_base != &declared) {
        check_target(object, declared, extended ? std::optional(offset) : std::nullopt);
    }
    return static_cast<std::byte*>(object.address) + offset;
}

inline PDB_SHARED_OBJECT PDB_SEGMENT_READER::first_reference(uint16_t index, PDB_CLASS_ENTRY& root,
                                                             const PDB_THUNK_INFO& declared) {
    PDB_CLASS_ENTRY& entry = stored_class(index);
    if (entry.known_first_base != &declared) {
        check_polymorphism(*entry.record, declared);
    }
    if (entry.root != &root) {
        throw_invalid_pointer();
    }
    require(root.object_count + 1 < root.ptr_table_size, "pdb_id < ptr_table_size");
    void* const address = create_object(*entry.record);
    if (root.only_class != &entry && !root.has_several_classes) {
        root.has_several_classes = root.object_count != 0;
        root.only_class = root.has_several_classes ? nullptr : &entry;
    }
    m_classes.enqueue(address, entry);
    return {address, &entry};
}

[[gnu::always_inline]] inline PDB_SHARED_OBJECT PDB_SEGMENT_READER::repeated_reference(int32_t distance,
                                                                                       PDB_CLASS_ENTRY& root) {
    const int64_t pdb_id = int64_t{root.last_repeated_id} + distance;
    require(pdb_id > 0, "pdb_id > 0");
    require(pdb_id <= root.object_count, "pdb_id <= number_of_objects");
    root.last_repeated_id = static_cast<uint32_t>(pdb_id);
    if (root.object_count >= OBJECTS_TO_LOOK_AHEAD_FOR) {
        look_ahead(root);
    }
    return root.only_class != nullptr ? m_classes.object(root, root.last_repeated_id, *root.only_class)
                                      : m_classes.object(root, root.last_repeated_id);
}

[[gnu::always_inline]] inline void PDB_SEGMENT_READER::look_ahead(PDB_CLASS_ENTRY& root) {
    const std::byte* const here = m_sections.next();
    const GUESS& guess = m_guesses[(reinterpret_cast<uintptr_t>(here) / sizeof(int32_t)) % GUESSES];
    // Right, the look ahead goes one word further, or two while it is still near; wrong, it starts from here.
    size_t steps = 1;
    if (m_ahead_root != &root || guess.place != here || guess.id != root.last_repeated_id || m_ahead_place < here) {
        m_ahead_root = &root;
        m_ahead_place = here;
        m_ahead_id = root.last_repeated_id;
    } else if (m_ahead_place - here < static_cast<ptrdiff_t>(WORDS_AHEAD * sizeof(int32_t))) {
        steps = 2;
    }
    for (const std::byte* const end = m_sections.end(); steps > 0 && m_ahead_place + sizeof(int32_t) <= end; --steps) {
        int32_t word = 0;
        std::memcpy(&word, m_ahead_place, sizeof word);
        if ((word & PDB_REFERENCE_EXTENDED) != 0) {
            return;  // the next reference starts again
        }
        m_ahead_place += sizeof word;
        if ((word & PDB_REFERENCE_REPEATED) != 0) {
            m_ahead_id += static_cast<uint32_t>(word >> PDB_REFERENCE_FLAG_BITS);
            if (m_ahead_id - 1 < root.object_count) {
                __builtin_prefetch(&root.objects[m_ahead_id - 1]);
            }
        }
        m_guesses[(reinterpret_cast<uintptr_t>(m_ahead_place) / sizeof word) % GUESSES] = {m_ahead_place, m_ahead_id};
    }
}

void PDB_SEGMENT_READER::check_target(const PDB_SHARED_OBJECT& object, const PDB_THUNK_INFO& declared,
                                      std::optional<int16_t> offset) const {
    const PDB_THUNK_INFO& actual = *object.dynamic_class->record;
    check_polymorphism(actual, declared);
    const bool fits = offset ? *offset >= 0 && static_cast<uint64_t>(*offset) < actual.m_size
                             : base_part(object, declared) == object.address;
    if (!fits) {
        throw_invalid_pointer();
    }
    if (!offset) {
        object.dynamic_class->known_first_base = &declared;
    }
}

void PDB_SEGMENT_READER::check_polymorphism(const PDB_THUNK_INFO& actual, const PDB_THUNK_INFO& declared) const {
    if (actual.m_class_id == declared.m_class_id || (actual.m_is_polymorphic && declared.m_is_polymorphic)) {
        return;
    }
    pdb_debug("Error: Non-virtual polymorphic class '%s'\n", (declared.m_is_polymorphic ? actual : declared).m_name);
    pdb_debug("  See: '%s'", declared.m_name);
    pdb_debug("  See: '%s'", actual.m_name);
    throw_invalid_pointer();
}

void* PDB_SEGMENT_READER::base_part(const PDB_SHARED_OBJECT& object, const PDB_THUNK_INFO& declared) const {
    const PDB_THUNK_INFO& actual = *object.dynamic_class->record;
    void* part = object.address;
    // The run-time library's test of whether a handler for one class catches another, which also finds the base part.
    if (actual.m_class_id != declared.m_class_id && !declared.m_type_info->__do_catch(actual.m_type_info, &part, 1)) {
        throw_invalid_pointer();
    }
    return part;
}
