// The stored forms of strings, containers and all else that a member's type selects.
#pragma once

#include <climits>
#include <concepts>
#include <cstdint>
#include <string>
#include <type_traits>

#include "trelk/h/pdb_archive_sys.h"
#include "trelk/nuk/pdb/pdb_error.h"
#include "trelk/nuk/pdb/pdb_thunk_info.h"

// A stored container has fewer elements than this.
inline constexpr uint32_t PDB_MAX_COLLECTION_SIZE = 0x3fffffff;

// Finds the record of a persistent class.
template <class T>
struct PDB_RECORD_OF {
    static const PDB_THUNK_INFO& get() { return *T::pdb_thunk(); }
};

// A reader fills the string although it is const.
inline void operator<<(const std::string& str, PDB_BASE_SEGMENT& segment) {
    ERR_CHECK_TAGGED_TEXT("PDB", str.size() < static_cast<size_t>(INT_MAX),
                          "str.size() < static_cast<unsigned int>((STL_NUMERIC_LIMITS(int)::max)())");
    auto length = static_cast<uint32_t>(str.size());
    segment.xfr(length);
    segment.xfr_string_chars(length, str);
}

// Writes or reads a value in the form of its type:
//
//     an integer, float, double    its bytes
//     bool, an enumeration         four bytes
//     std::string, char*           a length and the characters; a text that was read is for delete[]
//     T*                           a reference to a shared object of a persistent class
//     a persistent class           its fields, in place
//     an optional                  a bool, then the value if there is one
//     std::vector, std::list       a 32-bit count and the elements
//     std::map                     a 32-bit count, then each key and its value
template <class SEGMENT, class T>
void pdb_xfr(SEGMENT& segment, T& value);

namespace PDB_DETAIL {

// Transfers the number of a container's elements, and encloses them in the dump.
class COLLECTION_SCOPE {
public:
    COLLECTION_SCOPE(PDB_BASE_SEGMENT& segment, size_t size) : m_segment(segment), m_count(uint32_t(size)) {
        if (size > UINT_MAX) {
            pdb_internal_error("stsize <= UINT_MAX");
        }
        segment.xfr(m_count);
        if (m_count >= PDB_MAX_COLLECTION_SIZE) {
            constexpr const char* BOUND = "size < PDB_MAX_COLLECTION_SIZE";
            segment.is_reading() ? segment.throw_corrupt(BOUND) : pdb_internal_error("%s", BOUND);
        }
        segment.begin_dump_subscope();
        segment.m_field_name = "Val";
        segment.m_index = 0;
    }
    ~COLLECTION_SCOPE() {
        m_segment.m_index = -1;
        m_segment.end_dump_subscope();
    }

    uint32_t count() const { return m_count; }

private:
    PDB_BASE_SEGMENT& m_segment;
    uint32_t m_count;
};

template <class SEGMENT, class T>
void xfr_element(SEGMENT& segment, const char* name, uint32_t index, T& element) {
    pdb_name_field(segment, name, __LINE__);
    pdb_base(segment).m_index = static_cast<int32_t>(index);
    pdb_xfr(segment, element);
}

// A reader adds elements as they arrive, so that a damaged count cannot exhaust memory.
template <class SEGMENT, class SEQUENCE>
void xfr_sequence(SEGMENT& segment, SEQUENCE& sequence) {
    constexpr bool IS_VECTOR = requires {
        sequence.data();
    };
    const char* const name = IS_VECTOR ? "val" : "*itr";
    const COLLECTION_SCOPE scope(segment, sequence.size());
    while (sequence.size() > scope.count()) {
        sequence.pop_back();
    }
    uint32_t index = 0;
    for (auto& element : sequence) {
        xfr_element(segment, name, index++, element);
    }
    while (index < scope.count()) {
        xfr_element(segment, name, index++, sequence.emplace_back());
    }
}

template <class SEGMENT, class MAP>
void xfr_map(SEGMENT& segment, MAP& map) {
    using KEY = typename MAP::key_type;
    const COLLECTION_SCOPE scope(segment, map.size());
    uint32_t index = 0;
    if (pdb_base(segment).is_writing()) {
        for (auto& [key, value] : map) {
            xfr_element(segment, "const_cast<Key&>((*itr).first)", index, const_cast<KEY&>(key));
            xfr_element(segment, "(*itr).second", index++, value);
        }
        return;
    }
    for (map.clear(); index < scope.count(); ++index) {
        KEY key{};
        xfr_element(segment, "pair1.first", index, key);
        xfr_element(segment, "(*itr).second", index, map[key]);
    }
    if (map.size() != scope.count()) {
        pdb_base(segment).throw_corrupt("size == (UINT)_map.size()");
    }
}

template <class SEGMENT, class OPTIONAL>
void xfr_optional(SEGMENT& segment, OPTIONAL& optional) {
    bool present = optional.has_value();
    pdb_base(segment).xfr(present);
    if (pdb_base(segment).is_reading()) {
        present ? void(optional.emplace()) : optional.reset();
    }
    if (present) {
        pdb_name_field(segment, "val", __LINE__);
        pdb_xfr(segment, *optional);
    }
}

template <class ENUM>
void xfr_enumerator(PDB_BASE_SEGMENT& segment, ENUM& value) {
    static_assert(sizeof(ENUM) <= sizeof(int));
    int number = segment.is_reading() ? 0 : static_cast<int>(value);
    segment.xfr(number);
    if (segment.is_reading()) {
        value = static_cast<ENUM>(number);
    }
}

template <class T>
void xfr_reference(PDB_BASE_SEGMENT& segment, T*& pointer) {
    using CLASS = std::remove_const_t<T>;
    void* untyped = segment.is_reading() ? nullptr : const_cast<CLASS*>(pointer);
    segment.xfr_ptr(untyped, PDB_RECORD_OF<CLASS>::get());
    if (segment.is_reading()) {
        pointer = static_cast<T*>(untyped);
    }
}

}  // namespace PDB_DETAIL

template <class SEGMENT, class T>
void pdb_xfr(SEGMENT& segment, T& value) {
    PDB_BASE_SEGMENT& base = segment;
    if constexpr (PDB_INTEGER<T>) {
        base.xfr_value(value);
    } else if constexpr (std::is_arithmetic_v<T>) {
        base.xfr(value);
    } else if constexpr (std::is_enum_v<T>) {
        PDB_DETAIL::xfr_enumerator(base, value);
    } else if constexpr (std::same_as<T, std::string>) {
        value << base;
    } else if constexpr (std::same_as<T, char*> || std::same_as<T, const char*>) {
        base.xfr_c_str(value);
    } else if constexpr (std::is_pointer_v<T>) {
        PDB_DETAIL::xfr_reference(base, value);
    } else if constexpr (requires { T::pdb_thunk(); }) {
        base.check_stack();  // a class may hold containers of itself
        value.operator<<(segment);
    } else if constexpr (requires { value.has_value(); }) {
        PDB_DETAIL::xfr_optional(segment, value);
    } else if constexpr (requires { typename T::mapped_type; }) {
        PDB_DETAIL::xfr_map(segment, value);
    } else {
        PDB_DETAIL::xfr_sequence(segment, value);
    }
}
