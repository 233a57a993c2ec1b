// The loader is asked, not /proc/self/maps: that also shows the copies of the same files that libdw has mapped, and
// cannot tell when another library has taken the place of an unloaded one.
#include <link.h>

#include <algorithm>
#include <span>

#include "trelk/nuk/err/internal/err_debug_files.h"
#include "trelk/nuk/err/internal/err_module_list.h"
#include "trelk/nuk/err/internal/err_state.h"

namespace {

uint64_t loader_change_count() {
    uint64_t count = 0;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* result) {
            *static_cast<uint64_t*>(result) = info->dlpi_adds + info->dlpi_subs;
            return 1;
        },
        &count);
    return count;
}

ERR_LOADED_MODULE describe(const dl_phdr_info& info) {
    const bool is_program = *info.dlpi_name == '\0';
    ERR_LOADED_MODULE module{is_program ? err_program_path() : info.dlpi_name, info.dlpi_addr, UINTPTR_MAX, 0};
    for (const ElfW(Phdr) & segment : std::span(info.dlpi_phdr, info.dlpi_phnum)) {
        if (segment.p_type == PT_LOAD) {
            module.start = std::min(module.start, module.base + (segment.p_vaddr & -segment.p_align));
            module.end = std::max(module.end, module.base + segment.p_vaddr + segment.p_memsz);
        }
    }
    return module;
}

std::vector<ERR_LOADED_MODULE> loaded_modules() {
    std::vector<ERR_LOADED_MODULE> modules;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* result) {
            static_cast<std::vector<ERR_LOADED_MODULE>*>(result)->push_back(describe(*info));
            return 0;
        },
        &modules);
    return modules;
}

}  // namespace

ERR_MODULE_LIST::ERR_MODULE_LIST() : m_session(dwfl_begin(&ERR_DEBUG_FILE_CALLBACKS), dwfl_end) {
    if (!m_session) {
        throw std::bad_alloc();
    }
}

void ERR_MODULE_LIST::refresh() {
    const uint64_t change_count = loader_change_count();
    if (change_count == m_change_count) {
        return;
    }
    m_modules = loaded_modules();
    m_change_count = change_count;
    // A module that is reported again keeps what was read of it.
    dwfl_report_begin(m_session.get());
    for (ERR_LOADED_MODULE& module : m_modules) {
        module.tables = dwfl_report_module(m_session.get(), module.file.c_str(), module.start, module.end);
    }
    dwfl_report_end(m_session.get(), nullptr, nullptr);
}

const ERR_LOADED_MODULE* ERR_MODULE_LIST::find(const void* address) const {
    const auto place = reinterpret_cast<uintptr_t>(address);
    const auto found = std::ranges::find_if(
        m_modules, [place](const ERR_LOADED_MODULE& module) { return place >= module.start && place < module.end; });
    return found != m_modules.end() && found->tables != nullptr ? &*found : nullptr;
}
