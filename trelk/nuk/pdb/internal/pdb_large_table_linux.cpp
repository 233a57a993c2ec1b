#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>
#include <new>

#include "trelk/nuk/pdb/internal/pdb_large_table.h"

namespace {

constexpr size_t HUGE_PAGE = size_t{2} << 20;

}  // namespace

void* pdb_allocate_large_table(size_t bytes) {
    if (bytes < HUGE_PAGE) {
        return ::operator new(bytes);
    }
    const size_t rounded = (bytes + HUGE_PAGE - 1) / HUGE_PAGE * HUGE_PAGE;
    void* const table = std::aligned_alloc(HUGE_PAGE, rounded);
    if (table == nullptr) {
        throw std::bad_alloc();
    }
    // Only advice: where the system has no huge pages to give, the table lies on small ones.
    madvise(table, rounded, MADV_HUGEPAGE);
    return table;
}

void pdb_free_large_table(void* table, size_t bytes) {
    if (bytes < HUGE_PAGE) {
        ::operator delete(table);
    } else {
        std::free(table);
    }
}

void* pdb_allocate_zeroed_table(size_t bytes) {
    if (bytes < HUGE_PAGE) {
        void* const table = std::calloc(1, bytes);
        if (table == nullptr) {
            throw std::bad_alloc();
        }
        return table;
    }
    // Mapped a huge page larger, then cut to a huge page's bound on both ends.
    const size_t rounded = (bytes + HUGE_PAGE - 1) / HUGE_PAGE * HUGE_PAGE;
    void* const mapped = mmap(nullptr, rounded + HUGE_PAGE, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) {
        throw std::bad_alloc();
    }
    const auto start = reinterpret_cast<uintptr_t>(mapped);
    const uintptr_t aligned = (start + HUGE_PAGE - 1) / HUGE_PAGE * HUGE_PAGE;
    if (aligned != start) {
        munmap(mapped, aligned - start);
    }
    if (const uintptr_t tail = start + rounded + HUGE_PAGE - (aligned + rounded); tail != 0) {
        munmap(reinterpret_cast<void*>(aligned + rounded), tail);
    }
    madvise(reinterpret_cast<void*>(aligned), rounded, MADV_HUGEPAGE);
    return reinterpret_cast<void*>(aligned);
}

void pdb_free_zeroed_table(void* table, size_t bytes) {
    if (bytes < HUGE_PAGE) {
        std::free(table);
    } else {
        munmap(table, (bytes + HUGE_PAGE - 1) / HUGE_PAGE * HUGE_PAGE);
    }
}
