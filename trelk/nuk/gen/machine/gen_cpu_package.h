// What is known about one processor package (one socket).
#pragma once

#include <cstdint>
#include <list>
#include <map>

enum GEN_CACHE_TYPE : uint8_t {
    GEN_CACHE_UNKNOWN = 0,
    GEN_CACHE_DATA = 1,  // also the unified caches of levels 2 and 3
    GEN_CACHE_INST = 2,
};

struct GEN_CACHE {
    uint8_t m_level;
    uint8_t m_type;        // a GEN_CACHE_TYPE
    uint16_t m_line_size;  // in bytes
    uint32_t m_size_kb;

    bool operator==(const GEN_CACHE&) const = default;
};

// Vendors are told apart by the way their processors describe cores and caches.
enum GEN_CPU_VENDOR : int32_t {
    GEN_VENDOR_UNDETERMINED = -1,
    GEN_VENDOR_EXTENDED_LEAVES = 0,
    GEN_VENDOR_DESCRIPTOR_BYTES = 1,
    GEN_VENDOR_OTHER = 2,
};

struct GEN_PKG {
    // A core's logical processors: SMT id -> one-bit affinity mask, which is 0 for processors beyond the 64th.
    using CORE = std::map<uint8_t, uint64_t>;

    uint8_t m_id = 0;
    GEN_CPU_VENDOR m_vendor = GEN_VENDOR_UNDETERMINED;
    uint32_t m_max_leaf = 0;
    uint32_t m_max_ext_leaf = 0;

    bool m_sse = false;
    bool m_sse2 = false;
    bool m_sse3 = false;
    bool m_ssse3 = false;
    bool m_sse4_1 = false;
    bool m_sse4_2 = false;
    bool m_popcnt = false;
    bool m_avx = false;
    bool m_avx2 = false;
    bool m_bmi1 = false;
    bool m_bmi2 = false;
    bool m_fma = false;
    bool m_lzcnt = false;

    std::map<uint8_t, CORE> m_cores;  // by core id
    std::list<GEN_CACHE> m_caches;    // in the order of detection

    bool operator<(const GEN_PKG& other) const { return m_id < other.m_id; }
};
