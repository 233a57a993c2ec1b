#include "trelk/nuk/mem/mem_chunk_alloc.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <new>

#include "trelk/nuk/mem/internal/mem_debug.h"
#include "trelk/nuk/mem/mem_out_of_memory.h"
#include "trelk/nuk/mem/mem_settings.h"

namespace {

constexpr std::uint64_t CHUNK_SIZE = 0x8000;
constexpr std::uint64_t SMALLEST_BLOCK = 8;
constexpr std::uint64_t HEAP_ALIGNMENT = alignof(std::max_align_t);
constexpr int OWN_BLOCK_WARNING_LIMIT = 500;

bool chunking_is_wanted() {
    static const bool wanted = !mem_cfg_is_on("mem_utils_no_chunk_allocation", false);
    return wanted;
}

// Zero-filled and fit for free, or null. Only an alignment that is a power of two is applied.
char* allocate_block(std::uint64_t size, std::uint64_t alignment = HEAP_ALIGNMENT) {
    size = std::max(size, SMALLEST_BLOCK);
    void* block = nullptr;
    if (alignment <= HEAP_ALIGNMENT || !std::has_single_bit(alignment)) {
        block = std::calloc(1, size);
    } else if (posix_memalign(&block, alignment, size) == 0) {
        std::memset(block, 0, size);
    }
    return static_cast<char*>(block);
}

}  // namespace

MEM_UTILS_CHUNK_ALLOC::MEM_UTILS_CHUNK_ALLOC() : m_enabled(chunking_is_wanted()) {}

MEM_UTILS_CHUNK_ALLOC::~MEM_UTILS_CHUNK_ALLOC() = default;

void* MEM_UTILS_CHUNK_ALLOC::allocate_beyond_chunk(std::uint64_t size, std::uint64_t alignment) {
    if (!m_enabled) {
        return allocate_block(size, alignment);
    }
    if (size <= CHUNK_SIZE) {
        const bool keep_chunk = m_bytes_left >= m_fragment_threshold;
        return keep_chunk ? allocate_own_block(size, alignment) : start_chunk(size, alignment);
    }
    if (++m_own_block_count > OWN_BLOCK_WARNING_LIMIT) {
        mem_msg_debug(
            "WARNING: More than %d chunk allocations have failed because they are bigger than one chunk size in "
            "nuk/mem_utils\n",
            OWN_BLOCK_WARNING_LIMIT);
    }
    return allocate_own_block(size, alignment);
}

void* MEM_UTILS_CHUNK_ALLOC::allocate_own_block(std::uint64_t size, std::uint64_t alignment) {
    if (size > UINT64_MAX - alignment) {
        return nullptr;
    }
    char* block = allocate_block(size + alignment);
    if (block == nullptr || !keep(block)) {
        return nullptr;
    }
    return block + padding_for(block, alignment);
}

void* MEM_UTILS_CHUNK_ALLOC::start_chunk(std::uint64_t size, std::uint64_t alignment) {
    char* chunk = allocate_block(CHUNK_SIZE, alignment);
    if (chunk == nullptr || !keep(chunk)) {
        return nullptr;
    }
    m_position = chunk;
    m_bytes_left = CHUNK_SIZE;
    // The heap cannot align a chunk to what is no power of two, so the piece may have to move up.
    const std::uint64_t padding = padding_for(chunk, alignment);
    if (padding + size > CHUNK_SIZE) {
        return allocate_own_block(size, alignment);
    }
    m_position += padding + size;
    m_bytes_left -= padding + size;
    return chunk + padding;
}

void MEM_UTILS_CHUNK_ALLOC::refuse() {
    mem_out_of_memory();
}

bool MEM_UTILS_CHUNK_ALLOC::keep(void* block) {
    try {
        m_blocks.push_front(block);
        return true;
    } catch (const std::bad_alloc&) {
        std::free(block);
        return false;
    }
}

void MEM_UTILS_CHUNK_ALLOC::chunk_free_memory() {
    for (void* block : m_blocks) {
        std::free(block);
    }
    m_blocks.clear();
    m_position = nullptr;
    m_bytes_left = 0;
    m_own_block_count = 0;
}

void MEM_UTILS_CHUNK_ALLOC::chunk_delete_when_chunking_disabled(void* piece) {
    if (!m_enabled) {
        std::free(piece);
    }
}
