// Compiled into every program that runs on tcmalloc. That allocator calls its hooks after calloc has zeroed a block,
// and on blocks whose content realloc keeps, so the fill patterns have to rest during those two calls.

#include <gperftools/tcmalloc.h>

#include <cstdlib>

#include "trelk/nuk/mem/mem_debug_aids.h"

extern "C" __attribute__((visibility("default"))) void* calloc(std::size_t count, std::size_t size) noexcept {
    const bool was_suspended = mem_set_patterns_suspended(true);
    void* block = tc_calloc(count, size);
    mem_set_patterns_suspended(was_suspended);
    return block;
}

extern "C" __attribute__((visibility("default"))) void* realloc(void* block, std::size_t size) noexcept {
    const bool was_suspended = mem_set_patterns_suspended(true);
    void* resized = tc_realloc(block, size);
    mem_set_patterns_suspended(was_suspended);
    return resized;
}
