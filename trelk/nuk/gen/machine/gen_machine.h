// Facts about the machine: processors, operating system and memory.
#pragma once

#include <atomic>
#include <boost/optional/optional.hpp>
#include <cstdint>
#include <map>
#include <set>
#include <string>

#include "trelk/nuk/gen/gen_export.h"
#include "trelk/nuk/gen/machine/gen_cpu_package.h"

enum GEN_SSE_VERSION { GEN_SSE = 1, GEN_SSE2, GEN_SSE3, GEN_SSSE3, GEN_SSE4_1, GEN_SSE4_2 };

// Every query may be made from any thread, but not while another thread is in recapture_cpu_info().
// A null pointer is an internal error unless a comment says otherwise.
class GEN_EXPORT GEN_MACHINE_INFO {
public:
    // The number of online logical processors, straight from the operating system. Never fails.
    static int get_logical_cpu_count();
    static bool get_logical_cpu_count(int* cpu_count);
    static bool get_smt_cpu_count(int* cpu_count);

    // The processor queries below share one capture, made by the first of them: the calling thread visits each
    // processor that the process may use, and then gets its own affinity back. They return false when the capture
    // failed or met an unknown kind of processor, and still write what was found.

    // With the setting "cpu_core_count_using_sysconf" on, these three give the logical count instead.
    static bool get_core_cpu_count(int* cpu_count);
    static bool get_physical_cpu_count(int* cpu_count);
    static bool get_package_cpu_count(int* cpu_count);  // the same as the physical count

    // One logical processor of each core, among the first 32 and the first 64 processors.
    static bool get_non_smt_affinity_mask(uint32_t* affinity_mask, uint64_t* affinity_mask_qword);

    // The size in KB and the line size in bytes, or 0 for a cache that was not detected.
    // `type` is a GEN_CACHE_TYPE; `line_size` may be null.
    static bool get_cache_size(int level, unsigned int* size, unsigned int* line_size, uint8_t type);

    // A version that does not exist is not supported. The optional forms are empty when the capture failed.
    static bool sse_is_supported(int version, bool* supported);  // a GEN_SSE_VERSION
    static boost::optional<bool> sse_is_supported(GEN_SSE_VERSION version);
    static bool avx_is_supported(int version, bool* supported);  // 1 or 2
    static bool bmi_is_supported(int version, bool* supported);  // 1 or 2
    static bool popcnt_is_supported(bool* supported);
    static boost::optional<bool> popcnt_is_supported();
    static bool lzcnt_is_supported(bool* supported);

    // Captures again, adding the processors that were out of reach before. A failed capture stays failed.
    static bool recapture_cpu_info();

    // The clock rate in MHz. Returns false, and writes nothing, where the system does not tell it.
    static bool get_cpu_frequency(int* frequency);

    // The pointer forms return false for a null pointer or a failed query; the others then return "".
    static bool get_os_name(std::string* name);  // "Debian GNU/Linux 12 (bookworm)"
    static std::string get_os_name();
    static bool get_os_version(std::string* version);  // the kernel's, "6.1.0"
    static std::string get_os_version();
    static bool get_hw_name(std::string* name);  // "x86_64"
    static std::string get_hw_name();
    static bool get_platform_name(std::string* name);            // "linux"
    static bool get_platform_name_with_arch(std::string* name);  // "linux64"
    static bool get_os_64_bit();

    // Memory in bytes, read afresh by each call. Gives 0 and false when the system hides its figures.
    static bool get_physical_ram(uint64_t* bytes);
    static bool get_virtual_ram(uint64_t* bytes);      // swap space
    static bool get_total_ram(uint64_t* bytes);        // physical plus virtual
    static bool get_available_ram(uint64_t* bytes);    // what programs can still get of the total
    static bool get_total_usage_ram(uint64_t* bytes);  // total minus available

private:
    static bool capture_cpu_info();
    static void init_cache_table();
    static bool read_flag(bool GEN_PKG::*flag, bool* supported);

    static std::atomic<bool> m_cpu_info_captured;
    static std::set<GEN_PKG> m_packages;
    static std::map<uint8_t, GEN_CACHE> m_cache_lookup_table;
};

// Always 0: the process does not look for a container by itself.
GEN_EXPORT int gen_is_running_in_container();

// Whether the last line of a control-group listing, such as /proc/self/cgroup, holds "/docker" or "/lxc".
// False for a file that cannot be read.
GEN_EXPORT bool gen_check_is_running_in_container_for_file(const std::string& path);

// Always false: this platform keeps no record of a system web browser's version.
GEN_EXPORT bool gen_is_valid_web_browser();
