#pragma once

#include <cstddef>

#include "trelk/nuk/mem/internal/mem_system.h"

using MEM_NEW_HOOK = void (*)(const void* block, std::size_t requested);
using MEM_DELETE_HOOK = void (*)(const void* block);

// The entry points of tcmalloc, or stand-ins that do nothing in a process without it.
struct MEM_ALLOCATOR {
    int (*add_new_hook)(MEM_NEW_HOOK) = [](MEM_NEW_HOOK) { return 0; };
    int (*remove_new_hook)(MEM_NEW_HOOK) = [](MEM_NEW_HOOK) { return 0; };
    int (*add_delete_hook)(MEM_DELETE_HOOK) = [](MEM_DELETE_HOOK) { return 0; };
    int (*remove_delete_hook)(MEM_DELETE_HOOK) = [](MEM_DELETE_HOOK) { return 0; };
    int (*set_new_mode)(int) = nullptr;
    std::size_t (*usable_size)(const void*) = [](const void*) { return std::size_t{0}; };
    int (*ownership)(const void*) = [](const void*) { return 0; };

    bool owns(const void* block) const { return block != nullptr && ownership(block) == 1; }
};

// Written once, by mem_bind_allocator at the first registration.
inline constinit MEM_ALLOCATOR mem_allocator;

void mem_bind_allocator();

// False, with a null slot, when tcmalloc or the entry is missing.
template <typename FUNCTION>
bool mem_bind_entry(FUNCTION*& slot, const char* name) {
    slot = reinterpret_cast<FUNCTION*>(mem_find_tcmalloc_entry(name));
    return slot != nullptr;
}

// Hooks that are in the allocator at most once, however often they are switched on. The owner serialises the calls.
class MEM_HOOKS {
public:
    // Either may be null.
    constexpr MEM_HOOKS(MEM_NEW_HOOK on_new, MEM_DELETE_HOOK on_delete) : m_on_new(on_new), m_on_delete(on_delete) {}

    void set_installed(bool installed);

private:
    MEM_NEW_HOOK m_on_new;
    MEM_DELETE_HOOK m_on_delete;
    bool m_installed = false;
};
