#pragma once

#include <cstdint>
#include <forward_list>

#include "trelk/nuk/mem/mem_export.h"

// Hands out zero-filled pieces of 32 KiB chunks to small objects that die together.
// With the setting "mem_utils_no_chunk_allocation" each piece is a heap block of its own, for memory checkers.
// Destroying the allocator frees no memory, so objects may outlive it: call chunk_free_memory. Not thread-safe.
class MEM_EXPORT MEM_UTILS_CHUNK_ALLOC {
public:
    MEM_UTILS_CHUNK_ALLOC();
    ~MEM_UTILS_CHUNK_ALLOC();

    MEM_UTILS_CHUNK_ALLOC(const MEM_UTILS_CHUNK_ALLOC&) = delete;
    MEM_UTILS_CHUNK_ALLOC& operator=(const MEM_UTILS_CHUNK_ALLOC&) = delete;

    // Never null: a failure goes to mem_out_of_memory. The alignment must not be 0.
    [[nodiscard]] void* chunk_malloc(std::uint64_t size, std::uint64_t alignment) {
        void* piece = chunk_try_malloc(size, alignment);
        if (piece == nullptr) [[unlikely]] {
            refuse();
        }
        return piece;
    }

    // The same for a size that comes from outside, such as from a file: null when the heap refuses the memory. The
    // pieces handed out before stay valid, and the allocator stays usable.
    [[nodiscard]] void* chunk_try_malloc(std::uint64_t size, std::uint64_t alignment) {
        const std::uint64_t padding = padding_for(m_position, alignment);
        if (m_position == nullptr || padding > m_bytes_left || size > m_bytes_left - padding) {
            return allocate_beyond_chunk(size, alignment);
        }
        char* piece = m_position + padding;
        m_position = piece + size;
        m_bytes_left -= padding + size;
        return piece;
    }

    // Frees all that was handed out while chunking is on.
    void chunk_free_memory();

    // Frees one piece when chunking is off, and does nothing when it is on.
    void chunk_delete_when_chunking_disabled(void* piece);

    bool chunk_allocation_is_enabled() const { return m_enabled; }

    // A chunk with at least this many bytes left is kept when a request does not fit into it.
    void set_fragment_threshold(std::uint32_t bytes) { m_fragment_threshold = bytes; }

private:
    static std::uint64_t padding_for(const char* position, std::uint64_t alignment) {
        const std::uint64_t excess = reinterpret_cast<std::uintptr_t>(position) % alignment;
        return excess != 0 ? alignment - excess : 0;
    }

    [[noreturn]] static void refuse();
    // These return null when the heap refuses.
    void* allocate_beyond_chunk(std::uint64_t size, std::uint64_t alignment);
    void* allocate_own_block(std::uint64_t size, std::uint64_t alignment);
    void* start_chunk(std::uint64_t size, std::uint64_t alignment);
    // Adds the block to the list; frees it and returns false when the list cannot grow.
    bool keep(void* block);

    std::forward_list<void*> m_blocks;
    std::uint64_t m_bytes_left = 0;
    char* m_position = nullptr;
    std::uint32_t m_fragment_threshold = 100;
    std::int32_t m_own_block_count = 0;
    bool m_enabled;
};
