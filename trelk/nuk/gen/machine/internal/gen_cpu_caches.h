#pragma once

#include <list>
#include <map>

#include "trelk/nuk/gen/gen_export.h"
#include "trelk/nuk/gen/machine/gen_cpu_package.h"
#include "trelk/nuk/gen/machine/internal/gen_cpuid.h"

using GEN_CACHE_TABLE = std::map<uint8_t, GEN_CACHE>;

// The caches that the descriptor bytes of leaf 2 stand for. Exported for the tests.
GEN_EXPORT GEN_CACHE_TABLE gen_make_cache_table();

// The two ways in which processors describe their caches.
std::list<GEN_CACHE> gen_caches_from_extended_leaves(GEN_CPUID_SOURCE& cpu, uint32_t max_ext_leaf);
std::list<GEN_CACHE> gen_caches_from_descriptors(GEN_CPUID_SOURCE& cpu, const GEN_CACHE_TABLE& table);
