// The processor queries of GEN_MACHINE_INFO.
#include "trelk/nuk/gen/machine/gen_machine.h"

#include <algorithm>
#include <initializer_list>

#include "trelk/nuk/gen/internal/gen_check.h"
#include "trelk/nuk/gen/machine/internal/gen_cpu_survey.h"
#include "trelk/nuk/gen/machine/internal/gen_machine_system.h"
#include "trelk/nuk/mem/mem_settings.h"
#include "trelk/nuk/thr/thr_mutex.h"

namespace {

using FLAG = bool GEN_PKG::*;

THR_MUTEX_OBJ s_capture_mutex;
bool s_capture_result = true;  // written under the mutex, before m_cpu_info_captured is set

bool counts_come_from_system() {
    return mem_cfg_is_on("cpu_core_count_using_sysconf", false);
}

// Versions count from 1. Null for one that does not exist.
FLAG flag_of_version(int version, std::initializer_list<FLAG> flags) {
    return version >= 1 && version <= std::ssize(flags) ? flags.begin()[version - 1] : nullptr;
}

}  // namespace

std::atomic<bool> GEN_MACHINE_INFO::m_cpu_info_captured = false;
std::set<GEN_PKG> GEN_MACHINE_INFO::m_packages;
std::map<uint8_t, GEN_CACHE> GEN_MACHINE_INFO::m_cache_lookup_table;

bool GEN_MACHINE_INFO::capture_cpu_info() {
    if (m_cpu_info_captured) {
        return s_capture_result;
    }
    const THR_SCOPED_MUTEX lock(s_capture_mutex);
    if (!m_cpu_info_captured && s_capture_result) {
        init_cache_table();
        GEN_CPU_SURVEY survey(m_packages, m_cache_lookup_table);
        GEN_NATIVE_CPUID cpu;
        bool supported = true;
        const bool walked = gen_system_visit_processors([&](int number) { supported &= survey.record(cpu, number); });
        s_capture_result = walked && supported;
    }
    m_cpu_info_captured = true;
    return s_capture_result;
}

bool GEN_MACHINE_INFO::recapture_cpu_info() {
    m_cpu_info_captured = false;
    return capture_cpu_info();
}

void GEN_MACHINE_INFO::init_cache_table() {
    if (m_cache_lookup_table.empty()) {
        m_cache_lookup_table = gen_make_cache_table();
    }
}

int GEN_MACHINE_INFO::get_logical_cpu_count() {
    return gen_system_processor_count();
}

bool GEN_MACHINE_INFO::get_logical_cpu_count(int* cpu_count) {
    GEN_CHECK(cpu_count != 0);
    *cpu_count = get_logical_cpu_count();
    return true;
}

bool GEN_MACHINE_INFO::get_smt_cpu_count(int* cpu_count) {
    return get_logical_cpu_count(cpu_count);
}

bool GEN_MACHINE_INFO::get_core_cpu_count(int* cpu_count) {
    GEN_CHECK(cpu_count != 0);
    if (counts_come_from_system()) {
        return get_logical_cpu_count(cpu_count);
    }
    const bool result = capture_cpu_info();
    *cpu_count = 0;
    for (const GEN_PKG& package : m_packages) {
        *cpu_count += static_cast<int>(package.m_cores.size());
    }
    return result;
}

bool GEN_MACHINE_INFO::get_physical_cpu_count(int* cpu_count) {
    GEN_CHECK(cpu_count != 0);
    const bool result = capture_cpu_info();
    if (counts_come_from_system()) {
        return get_logical_cpu_count(cpu_count);
    }
    *cpu_count = static_cast<int>(m_packages.size());
    return result;
}

bool GEN_MACHINE_INFO::get_package_cpu_count(int* cpu_count) {
    return get_physical_cpu_count(cpu_count);
}

bool GEN_MACHINE_INFO::get_non_smt_affinity_mask(uint32_t* affinity_mask, uint64_t* affinity_mask_qword) {
    GEN_CHECK(affinity_mask != 0);
    GEN_CHECK(affinity_mask_qword != 0);
    const bool result = capture_cpu_info();
    uint64_t mask = 0;
    for (const GEN_PKG& package : m_packages) {
        for (const auto& [core_id, threads] : package.m_cores) {
            mask |= threads.begin()->second;
        }
    }
    *affinity_mask = static_cast<uint32_t>(mask);
    *affinity_mask_qword = mask;
    return result;
}

bool GEN_MACHINE_INFO::get_cache_size(int level, unsigned int* size, unsigned int* line_size, uint8_t type) {
    GEN_CHECK(size != 0);
    GEN_CHECK(type <= GEN_CACHE_INST);
    const bool result = capture_cpu_info();
    GEN_CACHE cache{};
    if (!m_packages.empty()) {
        const std::list<GEN_CACHE>& caches = m_packages.begin()->m_caches;
        const auto found = std::ranges::find_if(
            caches, [&](const GEN_CACHE& candidate) { return candidate.m_level == level && candidate.m_type == type; });
        cache = found != caches.end() ? *found : cache;
    }
    *size = cache.m_size_kb;
    if (line_size != nullptr) {
        *line_size = cache.m_line_size;
    }
    return result;
}

bool GEN_MACHINE_INFO::read_flag(FLAG flag, bool* supported) {
    GEN_CHECK(supported != 0);
    const bool result = capture_cpu_info();
    *supported = flag != nullptr && !m_packages.empty() && (*m_packages.begin()).*flag;
    return result;
}

bool GEN_MACHINE_INFO::sse_is_supported(int version, bool* supported) {
    const auto flags = {&GEN_PKG::m_sse,   &GEN_PKG::m_sse2,   &GEN_PKG::m_sse3,
                        &GEN_PKG::m_ssse3, &GEN_PKG::m_sse4_1, &GEN_PKG::m_sse4_2};
    return read_flag(flag_of_version(version, flags), supported);
}

boost::optional<bool> GEN_MACHINE_INFO::sse_is_supported(GEN_SSE_VERSION version) {
    bool supported = false;
    return sse_is_supported(version, &supported) ? boost::optional<bool>(supported) : boost::none;
}

bool GEN_MACHINE_INFO::avx_is_supported(int version, bool* supported) {
    return read_flag(flag_of_version(version, {&GEN_PKG::m_avx, &GEN_PKG::m_avx2}), supported);
}

bool GEN_MACHINE_INFO::bmi_is_supported(int version, bool* supported) {
    return read_flag(flag_of_version(version, {&GEN_PKG::m_bmi1, &GEN_PKG::m_bmi2}), supported);
}

bool GEN_MACHINE_INFO::popcnt_is_supported(bool* supported) {
    return read_flag(&GEN_PKG::m_popcnt, supported);
}

boost::optional<bool> GEN_MACHINE_INFO::popcnt_is_supported() {
    bool supported = false;
    return popcnt_is_supported(&supported) ? boost::optional<bool>(supported) : boost::none;
}

bool GEN_MACHINE_INFO::lzcnt_is_supported(bool* supported) {
    return read_flag(&GEN_PKG::m_lzcnt, supported);
}
