#pragma once

#include <cstddef>
#include <utility>

// Room for the tables that grow with the number of objects and are read at random places. From 2 MiB on it lies on
// huge pages where the system has them, so that a look-up in a table of millions of objects is not also a miss of the
// address translation; below that it is ordinary heap memory. Throws std::bad_alloc.
void* pdb_allocate_large_table(size_t bytes);
void pdb_free_large_table(void* table, size_t bytes);
// The same with every byte 0, which fresh pages of the system are without being written.
void* pdb_allocate_zeroed_table(size_t bytes);
void pdb_free_zeroed_table(void* table, size_t bytes);

// A table of `count` elements whose bytes start as 0: for trivial types whose zero is their empty value.
template <class T>
class PDB_ZEROED_TABLE {
public:
    explicit PDB_ZEROED_TABLE(size_t count)
        : m_elements(static_cast<T*>(pdb_allocate_zeroed_table(count * sizeof(T)))), m_count(count) {}
    PDB_ZEROED_TABLE(PDB_ZEROED_TABLE&& other)
    noexcept : m_elements(std::exchange(other.m_elements, nullptr)), m_count(std::exchange(other.m_count, 0)) {}
    PDB_ZEROED_TABLE& operator=(PDB_ZEROED_TABLE other) noexcept {
        std::swap(m_elements, other.m_elements);
        std::swap(m_count, other.m_count);
        return *this;
    }
    ~PDB_ZEROED_TABLE() {
        if (m_elements != nullptr) {
            pdb_free_zeroed_table(m_elements, m_count * sizeof(T));
        }
    }

    T& operator[](size_t index) { return m_elements[index]; }
    const T& operator[](size_t index) const { return m_elements[index]; }
    size_t size() const { return m_count; }
    T* begin() { return m_elements; }
    T* end() { return m_elements + m_count; }

private:
    T* m_elements;
    size_t m_count;
};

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
