#include "trelk/nuk/mem/mem_malloc_extension.h"

#include <gperftools/malloc_extension.h>

#include "trelk/nuk/mem/internal/mem_allocator.h"
#include "trelk/nuk/mem/internal/mem_debug.h"

namespace MEM::MALLOC_EXTENSION {
namespace {

struct ENTRIES {
    ENTRIES() {
        mem_bind_entry(get_numeric_property, "MallocExtension_GetNumericProperty");
        mem_bind_entry(release_free_memory, "MallocExtension_ReleaseFreeMemory");
        // The release rate has no C entry points; it is reached through MallocExtension::instance().
        mem_bind_entry(instance, "_ZN15MallocExtension8instanceEv");
    }

    int (*get_numeric_property)(const char*, std::size_t*);
    void (*release_free_memory)();
    MallocExtension* (*instance)();
};

const ENTRIES& entries() {
    static const ENTRIES bound;
    return bound;
}

}  // namespace

int get_numeric_property(const char* name, std::uint64_t* value) {
    return entries().get_numeric_property != nullptr ? entries().get_numeric_property(name, value) : -1;
}

void release_free_memory() {
    if (entries().release_free_memory != nullptr) {
        entries().release_free_memory();
    }
}

// The type check of the sanitizer would need tcmalloc's type information at link time.
__attribute__((no_sanitize("vptr"))) double get_memory_release_rate() {
    return entries().instance != nullptr ? entries().instance()->GetMemoryReleaseRate() : -1.0;
}

__attribute__((no_sanitize("vptr"))) void set_memory_release_rate(double rate) {
    if (entries().instance != nullptr) {
        entries().instance()->SetMemoryReleaseRate(rate);
    }
}

void print_message(const std::string& text) {
    mem_msg_debug("%s", text.c_str());
}

}  // namespace MEM::MALLOC_EXTENSION
