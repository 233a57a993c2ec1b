#pragma once

#include <set>

#include "trelk/nuk/gen/gen_export.h"
#include "trelk/nuk/gen/machine/internal/gen_cpu_caches.h"

// One walk over the logical processors, which sorts them into packages and cores.
// Exported so that the tests can show it processors that their machine does not have.
class GEN_EXPORT GEN_CPU_SURVEY {
public:
    // Adds to what `packages` holds already. Both arguments must outlive the survey.
    GEN_CPU_SURVEY(std::set<GEN_PKG>& packages, const GEN_CACHE_TABLE& cache_table)
        : m_packages(packages), m_cache_table(cache_table) {}

    // Records the logical processor of that number. False when it begins a package of an unsupported vendor.
    bool record(GEN_CPUID_SOURCE& cpu, int processor);

private:
    struct PLACE {
        uint8_t m_package;
        uint8_t m_core;
        uint8_t m_thread;
    };

    PLACE locate(GEN_CPUID_SOURCE& cpu, const GEN_PKG& identity);
    bool read_caches(GEN_CPUID_SOURCE& cpu, GEN_PKG& package) const;

    std::set<GEN_PKG>& m_packages;
    const GEN_CACHE_TABLE& m_cache_table;
    uint8_t m_lone_processors = 0;  // those that have no topology to tell, and so get a package each
};
