#include <sys/mman.h>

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
