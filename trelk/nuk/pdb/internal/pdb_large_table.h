#pragma once

#include <cstddef>

// Room for the tables that grow with the number of objects and are read at random places. From 2 MiB on it lies on
// huge pages where the system has them, so that a look-up in a table of millions of objects is not also a miss of the
// address translation; below that it is ordinary heap memory. Throws std::bad_alloc.
void* pdb_allocate_large_table(size_t bytes);
void pdb_free_large_table(void* table, size_t bytes);

template <class T>
struct PDB_LARGE_TABLE_ALLOCATOR {
    using value_type = T;

    PDB_LARGE_TABLE_ALLOCATOR() = default;
    template <class U>
    PDB_LARGE_TABLE_ALLOCATOR(const PDB_LARGE_TABLE_ALLOCATOR<U>& /*other*/) {}  // NOLINT(google-explicit-constructor)

    T* allocate(size_t count) { return static_cast<T*>(pdb_allocate_large_table(count * sizeof(T))); }
    void deallocate(T* table, size_t count) { pdb_free_large_table(table, count * sizeof(T)); }

    template <class U>
    bool operator==(const PDB_LARGE_TABLE_ALLOCATOR<U>& /*other*/) const {
        return true;
    }
};
