#pragma once

#include <cstdint>
#include <string_view>

// 64-bit FNV-1a: unlike std::hash, certain to be the same in every process.
constexpr uint64_t thr_hash_name(std::string_view name) {
    uint64_t hash = 0xcbf29ce484222325;
    for (const char character : name) {
        hash = (hash ^ static_cast<unsigned char>(character)) * 0x100000001b3;
    }
    return hash;
}
