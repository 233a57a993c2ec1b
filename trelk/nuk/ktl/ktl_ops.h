#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The 32-bit hash of a text. It is the same on every platform: bytes count as signed.
constexpr uint32_t ktl_hash_text(std::string_view text) {
    uint32_t hash = 0;
    for (const char byte : text) {
        hash ^= (hash << 5) + (hash >> 2) + static_cast<uint32_t>(static_cast<signed char>(byte));
    }
    return hash;
}

// How the hash containers hash and compare a key: by its hash() and operator==, unless specialised.
template <class KEY>
struct KTL_OPS {
    static uint32_t hash(const KEY& key) { return static_cast<uint32_t>(key.hash()); }
    static bool equal(const KEY& left, const KEY& right) { return left == right; }
};

template <>
struct KTL_OPS<std::string> {
    static uint32_t hash(const std::string& key) { return ktl_hash_text(key); }
    static bool equal(const std::string& left, const std::string& right) { return left == right; }
};
