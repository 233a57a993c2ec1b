#include "trelk/nuk/mem/internal/mem_allocator.h"

#include <cstdint>
#include <memory>
#include <utility>

void mem_bind_allocator() {
    MEM_ALLOCATOR found;
    if (mem_bind_entry(found.add_new_hook, "MallocHook_AddNewHook") &&
        mem_bind_entry(found.remove_new_hook, "MallocHook_RemoveNewHook") &&
        mem_bind_entry(found.add_delete_hook, "MallocHook_AddDeleteHook") &&
        mem_bind_entry(found.remove_delete_hook, "MallocHook_RemoveDeleteHook") &&
        mem_bind_entry(found.set_new_mode, "tc_set_new_mode") && mem_bind_entry(found.usable_size, "tc_malloc_size") &&
        mem_bind_entry(found.ownership, "MallocExtension_GetOwnership")) {
        mem_allocator = found;
        // The first ownership query may allocate, which must not happen inside a hook.
        mem_allocator.ownership(std::make_unique<std::int32_t>(0).get());
    }
}

void MEM_HOOKS::set_installed(bool installed) {
    if (std::exchange(m_installed, installed) == installed) {
        return;
    }
    if (m_on_new != nullptr) {
        (installed ? mem_allocator.add_new_hook : mem_allocator.remove_new_hook)(m_on_new);
    }
    if (m_on_delete != nullptr) {
        (installed ? mem_allocator.add_delete_hook : mem_allocator.remove_delete_hook)(m_on_delete);
    }
}
