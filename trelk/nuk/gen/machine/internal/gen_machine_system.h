// What the operating system tells about the machine. An empty result means that the query failed.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

inline constexpr const char* GEN_PLATFORM_NAME = "linux";

// In bytes.
struct GEN_SYSTEM_MEMORY {
    uint64_t m_physical = 0;
    uint64_t m_swap = 0;
    uint64_t m_available = 0;  // of both together
};

std::optional<std::string> gen_system_name();
std::optional<std::string> gen_system_version();
std::optional<std::string> gen_system_hardware();
std::optional<int> gen_system_cpu_megahertz();
std::optional<GEN_SYSTEM_MEMORY> gen_system_memory();

// At least 1.
int gen_system_processor_count();

// Moves the calling thread to each processor that the process may use, in ascending order, and calls `visit` there
// with its number. The thread then gets its own affinity back. False when the affinities cannot be read.
bool gen_system_visit_processors(const std::function<void(int)>& visit);
