#pragma once

#include <cstdint>
#include <memory>

#include "trelk/nuk/gen/gen_export.h"

// Hooks for the Morlak sampling profiler. The library is built without that profiler, so code may mark its
// interesting regions with them at no cost, and they record nothing.

// The process's connection to the profiler. Creating and destroying it is not thread-safe.
class GEN_EXPORT GEN_MORLAK_MANAGER {
public:
    // The one manager. It lives until destroy is called or the library is unloaded.
    static GEN_MORLAK_MANAGER* get_or_create();
    static void destroy();

    void pause();
    void resume();

    static GEN_MORLAK_MANAGER* s_instance;  // null while there is no manager

private:
    struct IMPL;

    GEN_MORLAK_MANAGER();
    ~GEN_MORLAK_MANAGER();

    std::unique_ptr<IMPL> m_impl;
};

// Marks a scope as one to be sampled.
class GEN_EXPORT GEN_MORLAK_SCOPED_PROFILE {
public:
    GEN_MORLAK_SCOPED_PROFILE();
    ~GEN_MORLAK_SCOPED_PROFILE();

private:
    std::unique_ptr<std::uint8_t> m_record;
};

// Marks a scope as a named task.
class GEN_EXPORT GEN_MORLAK_SCOPED_TASK {
public:
    GEN_MORLAK_SCOPED_TASK(const char* domain, const char* name);
    ~GEN_MORLAK_SCOPED_TASK();

private:
    std::unique_ptr<std::uint64_t> m_record;
};

extern "C" {
GEN_EXPORT void gen_morlak_enable();
GEN_EXPORT void gen_morlak_disable();
}
