// The kinds of DCL_VALUE.
#pragma once

#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <string>

#include "tov/dcl/dcl_check.h"

class DCL_BYTE_ARRAY;

enum class DCL_TYPE_ENUM { BOOL, INT, UINT, INT64, UINT64, STRING, FLOAT, DOUBLE, BYTE_ARRAY };

namespace DCL_TYPE {

inline constexpr std::size_t type_enum_end = 9;

// The kind of a C++ type and the type in which a value keeps it. Only the types below have one.
template <class T>
struct KIND;

namespace DETAIL {

template <DCL_TYPE_ENUM TYPE_ENUM, class HELD_TYPE>
struct KIND_ROW {
    static constexpr DCL_TYPE_ENUM type_enum = TYPE_ENUM;
    using HELD = HELD_TYPE;
};

inline constexpr std::array<const char*, type_enum_end> names{
    "DCL_TYPE_ENUM::BOOL",  "DCL_TYPE_ENUM::INT",    "DCL_TYPE_ENUM::UINT",
    "DCL_TYPE_ENUM::INT64", "DCL_TYPE_ENUM::UINT64", "DCL_TYPE_ENUM::STRING",
    "DCL_TYPE_ENUM::FLOAT", "DCL_TYPE_ENUM::DOUBLE", "DCL_TYPE_ENUM::BYTE_ARRAY"};

// The qualified name of the enumerator, for error reports.
constexpr const char* name(DCL_TYPE_ENUM type_enum) {
    DCL_CHECK(static_cast<std::size_t>(type_enum) < type_enum_end);
    return names[static_cast<std::size_t>(type_enum)];
}

template <DCL_TYPE_ENUM TYPE_ENUM>
constexpr const char* name() {
    return name(TYPE_ENUM);
}

}  // namespace DETAIL

// clang-format off
template <> struct KIND<bool>               : DETAIL::KIND_ROW<DCL_TYPE_ENUM::BOOL, bool> {};
template <> struct KIND<int>                : DETAIL::KIND_ROW<DCL_TYPE_ENUM::INT, int32_t> {};
template <> struct KIND<unsigned int>       : DETAIL::KIND_ROW<DCL_TYPE_ENUM::UINT, uint32_t> {};
template <> struct KIND<long>               : DETAIL::KIND_ROW<DCL_TYPE_ENUM::INT64, int64_t> {};
template <> struct KIND<long long>          : DETAIL::KIND_ROW<DCL_TYPE_ENUM::INT64, int64_t> {};
template <> struct KIND<unsigned long>      : DETAIL::KIND_ROW<DCL_TYPE_ENUM::UINT64, uint64_t> {};
template <> struct KIND<unsigned long long> : DETAIL::KIND_ROW<DCL_TYPE_ENUM::UINT64, uint64_t> {};
template <> struct KIND<std::string>        : DETAIL::KIND_ROW<DCL_TYPE_ENUM::STRING, std::string> {};
template <> struct KIND<float>              : DETAIL::KIND_ROW<DCL_TYPE_ENUM::FLOAT, float> {};
template <> struct KIND<double>             : DETAIL::KIND_ROW<DCL_TYPE_ENUM::DOUBLE, double> {};
template <> struct KIND<DCL_BYTE_ARRAY>     : DETAIL::KIND_ROW<DCL_TYPE_ENUM::BYTE_ARRAY, DCL_BYTE_ARRAY> {};
// clang-format on

template <class T>
using HELD = typename KIND<T>::HELD;

template <class T>
concept HAS_KIND = requires {
    typename HELD<T>;
};

}  // namespace DCL_TYPE
