// A hash that every process computes alike, for names that several processes must agree on: unlike std::hash it
// depends neither on the build nor on the run. Not for tables that outside input fills, which it does not protect.
#pragma once

#include <cstdint>
#include <string_view>
#include <type_traits>

// 64-bit FNV-1a over the units of a text, each taken as an unsigned number.
template <class UNIT>
constexpr uint64_t osi_stable_hash(std::basic_string_view<UNIT> units) {
    uint64_t hash = 0xcbf29ce484222325;
    for (const UNIT unit : units) {
        hash = (hash ^ static_cast<std::make_unsigned_t<UNIT>>(unit)) * 0x100000001b3;
    }
    return hash;
}

constexpr uint64_t osi_stable_hash(std::string_view bytes) {
    return osi_stable_hash<char>(bytes);
}
