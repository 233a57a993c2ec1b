#include "trelk/nuk/mem/tracking/internal/mem_block_maps.h"

#define TBB_PREVIEW_MEMORY_POOL 1
#include <oneapi/tbb/concurrent_hash_map.h>
#include <oneapi/tbb/memory_pool.h>

#include <vector>

#include "trelk/h/brenvox_no_destructor.h"
#include "trelk/nuk/mem/internal/mem_system.h"

namespace {

constexpr int SHARD_BITS = 12;

struct PAGE_SOURCE {
    using value_type = char;
    void* allocate(std::size_t size) { return mem_map_pages(size); }
    void deallocate(char* pages, std::size_t size) { mem_unmap_pages(pages, size); }
};

using POOL = tbb::memory_pool<PAGE_SOURCE>;

POOL& pool() {
    static BRENVOX_NO_DESTRUCTOR<POOL> instance;
    return *instance;
}

// Block addresses share their lowest bits. The top of the hash picks the shard, and its bottom the bucket.
struct ADDRESS_HASH {
    static std::size_t hash(const void* block) {
        constexpr std::uint64_t GOLDEN_RATIO = 0x9E3779B97F4A7C15;
        const std::uint64_t product = reinterpret_cast<std::uintptr_t>(block) * GOLDEN_RATIO;
        return product ^ (product >> 32);
    }

    static bool equal(const void* left, const void* right) { return left == right; }
};

template <typename VALUE>
class BLOCK_MAP {
public:
    void put(const void* block, VALUE value) {
        typename MAP::accessor entry;
        m_map.insert(entry, block);
        entry->second = value;  // replaces what a free missed while tracking was off has left behind
    }

    std::optional<VALUE> find(const void* block) const {
        typename MAP::const_accessor entry;
        return m_map.find(entry, block) ? std::optional(entry->second) : std::nullopt;
    }

    std::optional<VALUE> take(const void* block) {
        typename MAP::accessor entry;
        if (!m_map.find(entry, block)) {
            return std::nullopt;
        }
        const VALUE value = entry->second;
        m_map.erase(entry);
        return value;
    }

    void clear() { m_map.clear(); }

private:
    using ALLOCATOR = tbb::memory_pool_allocator<std::pair<const void* const, VALUE>>;
    using MAP = tbb::concurrent_hash_map<const void*, VALUE, ADDRESS_HASH, ALLOCATOR>;

    MAP m_map{ALLOCATOR(pool())};
};

BLOCK_MAP<MEM_BLOCK_ORIGIN>& origins() {
    static BRENVOX_NO_DESTRUCTOR<BLOCK_MAP<MEM_BLOCK_ORIGIN>> map;
    return *map;
}

BLOCK_MAP<MEM_BLOCK_BIN>& bin_shard(const void* block) {
    static BRENVOX_NO_DESTRUCTOR<std::vector<BLOCK_MAP<MEM_BLOCK_BIN>>> shards(1 << SHARD_BITS);
    return (*shards)[ADDRESS_HASH::hash(block) >> (64 - SHARD_BITS)];
}

}  // namespace

void mem_prepare_origin_map() {
    origins();
}

void mem_prepare_bin_map() {
    bin_shard(nullptr);
}

void mem_remember_origin(const void* block, MEM_BLOCK_ORIGIN origin) {
    origins().put(block, origin);
}

std::optional<MEM_BLOCK_ORIGIN> mem_find_origin(const void* block) {
    return origins().find(block);
}

std::optional<MEM_BLOCK_ORIGIN> mem_take_origin(const void* block) {
    return origins().take(block);
}

void mem_clear_origins() {
    origins().clear();
}

void mem_remember_bin(const void* block, MEM_BLOCK_BIN bin) {
    bin_shard(block).put(block, bin);
}

std::optional<MEM_BLOCK_BIN> mem_take_bin(const void* block) {
    return bin_shard(block).take(block);
}
