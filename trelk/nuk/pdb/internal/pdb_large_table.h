#pragma once

#include <sys/mman.h>

#include <cstddef>
#include <cstdlib>
#include <new>

// An allocator for the tables that grow with the number of objects and are read at random places: from 2 MiB on they
// lie on huge pages, so that a look-up is not also a miss of the address translation.
template <class T>
struct PDB_LARGE_TABLE_ALLOCATOR {
    using value_type = T;
    static constexpr size_t HUGE_PAGE = size_t{2} << 20;

    PDB_LARGE_TABLE_ALLOCATOR() = default;
    template <class U>
    PDB_LARGE_TABLE_ALLOCATOR(const PDB_LARGE_TABLE_ALLOCATOR<U>& /*other*/) {}

    T* allocate(size_t count) {
        const size_t bytes = count * sizeof(T);
        if (bytes < HUGE_PAGE) {
            return static_cast<T*>(::operator new(bytes));
        }
        const size_t rounded = (bytes + HUGE_PAGE - 1) / HUGE_PAGE * HUGE_PAGE;
        void* const memory = std::aligned_alloc(HUGE_PAGE, rounded);
        if (memory == nullptr) {
            throw std::bad_alloc();
        }
        madvise(memory, rounded, MADV_HUGEPAGE);
        return static_cast<T*>(memory);
    }
    void deallocate(T* memory, size_t count) {
        if (count * sizeof(T) < HUGE_PAGE) {
            ::operator delete(memory);
        } else {
            std::free(memory);
        }
    }
    template <class U>
    bool operator==(const PDB_LARGE_TABLE_ALLOCATOR<U>& /*other*/) const {
        return true;
    }
};
