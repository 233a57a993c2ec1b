#pragma once

// What the operating system says about memory, in bytes. No tracking is needed. Thread-safe.
// A process that cannot be read gives 0 and a debug message.

#include <cstdint>

#include "trelk/nuk/mem/mem_export.h"
#include "trelk/nuk/thr/thr_process.h"

MEM_EXPORT std::uint64_t mem_info_get_process_current_virtual_used();
MEM_EXPORT std::uint64_t mem_info_get_process_current_virtual_used(THR_PROCESS_HANDLE process);
MEM_EXPORT std::uint64_t mem_info_get_process_peak_virtual_used();
MEM_EXPORT std::uint64_t mem_info_get_process_peak_virtual_used(THR_PROCESS_HANDLE process);
// The same figure as mem_info_get_process_peak_virtual_used: the system keeps no other.
MEM_EXPORT std::uint64_t mem_info_get_process_peak_virtual_used_from_os();
MEM_EXPORT std::uint64_t mem_info_get_process_peak_virtual_used_from_os(THR_PROCESS_HANDLE process);
MEM_EXPORT std::uint64_t mem_info_get_process_current_working_set_size();
MEM_EXPORT std::uint64_t mem_info_get_process_current_working_set_size(THR_PROCESS_HANDLE process);
MEM_EXPORT std::uint64_t mem_info_get_process_peak_working_set_size();
MEM_EXPORT std::uint64_t mem_info_get_process_page_fault_count();  // minor and major faults

// A system peak is the largest value that any of these calls has seen in this process.
MEM_EXPORT std::uint64_t mem_info_get_system_current_page_file_in_use();
MEM_EXPORT std::uint64_t mem_info_get_system_peak_page_file_in_use();
MEM_EXPORT std::uint64_t mem_info_get_system_current_physical_in_use();
MEM_EXPORT std::uint64_t mem_info_get_system_peak_physical_in_use();
