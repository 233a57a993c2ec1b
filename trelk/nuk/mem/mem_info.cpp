#include "trelk/nuk/mem/mem_info.h"

#include <cerrno>
#include <cstring>

#include "trelk/nuk/mem/internal/mem_debug.h"
#include "trelk/nuk/mem/internal/mem_system.h"
#include "trelk/nuk/mem/internal/mem_totals.h"

namespace {

std::atomic<std::uint64_t> g_peak_page_file;
std::atomic<std::uint64_t> g_peak_physical;

MEM_PROCESS_COUNTERS process_counters(std::optional<int> process_id = std::nullopt) {
    if (const auto counters = mem_read_process_counters(process_id)) {
        return *counters;
    }
    mem_msg_debug("%s", std::strerror(errno));
    return {};
}

MEM_SYSTEM_COUNTERS system_counters() {
    const MEM_SYSTEM_COUNTERS counters = mem_read_system_counters();
    mem_raise(g_peak_page_file, counters.page_file_in_use);
    mem_raise(g_peak_physical, counters.physical_in_use);
    return counters;
}

}  // namespace

std::uint64_t mem_info_get_process_current_virtual_used() {
    return process_counters().virtual_used;
}

std::uint64_t mem_info_get_process_current_virtual_used(THR_PROCESS_HANDLE process) {
    return process_counters(thr_process_get_id(process)).virtual_used;
}

std::uint64_t mem_info_get_process_peak_virtual_used() {
    return process_counters().peak_virtual_used;
}

std::uint64_t mem_info_get_process_peak_virtual_used(THR_PROCESS_HANDLE process) {
    return process_counters(thr_process_get_id(process)).peak_virtual_used;
}

std::uint64_t mem_info_get_process_peak_virtual_used_from_os() {
    return mem_info_get_process_peak_virtual_used();
}

std::uint64_t mem_info_get_process_peak_virtual_used_from_os(THR_PROCESS_HANDLE process) {
    return mem_info_get_process_peak_virtual_used(process);
}

std::uint64_t mem_info_get_process_current_working_set_size() {
    return process_counters().working_set;
}

std::uint64_t mem_info_get_process_current_working_set_size(THR_PROCESS_HANDLE process) {
    return process_counters(thr_process_get_id(process)).working_set;
}

std::uint64_t mem_info_get_process_peak_working_set_size() {
    return process_counters().peak_working_set;
}

std::uint64_t mem_info_get_process_page_fault_count() {
    return mem_read_page_fault_count();
}

std::uint64_t mem_info_get_system_current_page_file_in_use() {
    return system_counters().page_file_in_use;
}

std::uint64_t mem_info_get_system_peak_page_file_in_use() {
    system_counters();
    return g_peak_page_file;
}

std::uint64_t mem_info_get_system_current_physical_in_use() {
    return system_counters().physical_in_use;
}

std::uint64_t mem_info_get_system_peak_physical_in_use() {
    system_counters();
    return g_peak_physical;
}
