#include "trelk/nuk/mem/mem_chunk_alloc.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "testing/fresh_process.h"
#include "trelk/nuk/mem/mem_messages.h"

namespace {

constexpr std::uint64_t CHUNK = 32768;

class MemChunkAlloc : public testing::Test {
protected:
    ~MemChunkAlloc() override { m_allocator.chunk_free_memory(); }

    // Checks the promises made for every piece, and dirties it.
    char* take(std::uint64_t size, std::uint64_t alignment = 1) {
        auto* piece = static_cast<char*>(m_allocator.chunk_malloc(size, alignment));
        EXPECT_NE(piece, nullptr);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(piece) % alignment, 0);
        EXPECT_EQ(std::count(piece, piece + size, 0), size);
        std::fill_n(piece, size, 'x');
        return piece;
    }

    MEM_UTILS_CHUNK_ALLOC m_allocator;
};

TEST_F(MemChunkAlloc, PacksPiecesAndKeepsTheChunkPastLargeOnes) {
    char* first = take(3);
    EXPECT_EQ(take(3), first + 3);
    EXPECT_EQ(take(8, 8), first + 8);
    take(CHUNK + 1, 64);
    EXPECT_EQ(take(1), first + 16);
    take(5, 24);
}

TEST_F(MemChunkAlloc, AbandonsAChunkOnlyBelowTheThreshold) {
    char* chunk = take(CHUNK - 120);
    take(200);
    EXPECT_EQ(take(70), chunk + CHUNK - 120);
    char* next_chunk = take(200);
    EXPECT_EQ(take(1), next_chunk + 200);
}

TEST_F(MemChunkAlloc, ANewChunkServesEmptyAndWidelyAlignedRequests) {
    for (const std::uint64_t alignment : {1, 64, 4096, 1 << 20}) {
        take(0, alignment);
        take(100, 8);
        m_allocator.chunk_free_memory();
    }
}

TEST_F(MemChunkAlloc, ANewChunkPadsForAnAlignmentThatIsNoPowerOfTwo) {
    constexpr std::uint64_t ALIGNMENT = 3 * 4096;  // a heap block lies at such a multiple once in 768 times
    for (const std::uint64_t size : {std::uint64_t{100}, CHUNK - 100}) {
        take(size, ALIGNMENT);
        m_allocator.chunk_free_memory();
    }
}

TEST_F(MemChunkAlloc, WarnsFromThe501stOversizedRequest) {
    static int warnings;
    warnings = 0;
    mem_set_msg_local_vdebug_callback([](const char*, const char*, va_list) { return ++warnings > 0; });
    for (int i = 0; i < 502; ++i) {
        take(CHUNK + 1);
    }
    mem_set_msg_local_vdebug_callback(nullptr);
    EXPECT_EQ(warnings, 2);
}

TEST_F(MemChunkAlloc, AWrappingSizeIsOutOfMemory) {
    take(1);
    EXPECT_EXIT(take(UINT64_MAX - 3, 8), testing::ExitedWithCode(1), "Out of memory");
}

// A size read from a file may be beyond any heap: its reader gets null, not the end of the process.
TEST_F(MemChunkAlloc, ATryThatTheHeapRefusesIsNullAndLeavesTheChunkInUse) {
    char* const first = take(1);
    for (const std::uint64_t size : {UINT64_MAX - 3, std::uint64_t{1} << 50}) {
        EXPECT_EQ(m_allocator.chunk_try_malloc(size, 8), nullptr) << size;
    }
    EXPECT_EQ(take(1), first + 1);
    EXPECT_EQ(m_allocator.chunk_try_malloc(1, 1), first + 2);
}

// The setting is read when the first allocator of the process is made.
TEST(MemChunkAllocOff, HandsOutHeapBlocks) {
    if (brenvox_testing::ran_in_fresh_process()) {
        return;
    }
    setenv("mem_utils_no_chunk_allocation", "on", 1);
    MEM_UTILS_CHUNK_ALLOC allocator;
    EXPECT_FALSE(allocator.chunk_allocation_is_enabled());
    for (const std::uint64_t alignment : {16, 4096}) {
        auto* piece = static_cast<std::uint64_t*>(allocator.chunk_malloc(0, alignment));
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(piece) % alignment, 0);
        allocator.chunk_free_memory();
        EXPECT_EQ(*piece, 0);
        allocator.chunk_delete_when_chunking_disabled(piece);
    }
}

}  // namespace
