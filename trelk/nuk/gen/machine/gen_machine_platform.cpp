// The operating-system, memory and platform queries of GEN_MACHINE_INFO, and its free companions.
#include "trelk/nuk/gen/machine/gen_machine.h"

#include <cstdio>
#include <memory>

#include "trelk/nuk/fio/fio_file_system.h"
#include "trelk/nuk/gen/internal/gen_check.h"
#include "trelk/nuk/gen/machine/internal/gen_machine_system.h"

namespace {

bool store(const std::optional<std::string>& text, std::string* out) {
    if (out == nullptr || !text) {
        return false;
    }
    *out = *text;
    return true;
}

bool store_memory(uint64_t* bytes, uint64_t (*figure)(const GEN_SYSTEM_MEMORY&)) {
    GEN_CHECK(bytes != nullptr);
    const std::optional<GEN_SYSTEM_MEMORY> memory = gen_system_memory();
    *bytes = memory ? figure(*memory) : 0;
    return memory.has_value();
}

uint64_t total_of(const GEN_SYSTEM_MEMORY& memory) {
    return memory.m_physical + memory.m_swap;
}

}  // namespace

bool GEN_MACHINE_INFO::get_os_name(std::string* name) {
    return store(gen_system_name(), name);
}

std::string GEN_MACHINE_INFO::get_os_name() {
    return gen_system_name().value_or("");
}

bool GEN_MACHINE_INFO::get_os_version(std::string* version) {
    return store(gen_system_version(), version);
}

std::string GEN_MACHINE_INFO::get_os_version() {
    return gen_system_version().value_or("");
}

bool GEN_MACHINE_INFO::get_hw_name(std::string* name) {
    return store(gen_system_hardware(), name);
}

std::string GEN_MACHINE_INFO::get_hw_name() {
    return gen_system_hardware().value_or("");
}

bool GEN_MACHINE_INFO::get_platform_name(std::string* name) {
    return store(GEN_PLATFORM_NAME, name);
}

bool GEN_MACHINE_INFO::get_platform_name_with_arch(std::string* name) {
    return store(std::string(GEN_PLATFORM_NAME) + (get_os_64_bit() ? "64" : "32"), name);
}

bool GEN_MACHINE_INFO::get_os_64_bit() {
    return sizeof(void*) == sizeof(uint64_t);
}

bool GEN_MACHINE_INFO::get_cpu_frequency(int* frequency) {
    GEN_CHECK(frequency != nullptr);
    const std::optional<int> megahertz = gen_system_cpu_megahertz();
    if (megahertz) {
        *frequency = *megahertz;
    }
    return megahertz.has_value();
}

bool GEN_MACHINE_INFO::get_physical_ram(uint64_t* bytes) {
    return store_memory(bytes, [](const GEN_SYSTEM_MEMORY& memory) { return memory.m_physical; });
}

bool GEN_MACHINE_INFO::get_virtual_ram(uint64_t* bytes) {
    return store_memory(bytes, [](const GEN_SYSTEM_MEMORY& memory) { return memory.m_swap; });
}

bool GEN_MACHINE_INFO::get_total_ram(uint64_t* bytes) {
    return store_memory(bytes, total_of);
}

bool GEN_MACHINE_INFO::get_available_ram(uint64_t* bytes) {
    return store_memory(bytes, [](const GEN_SYSTEM_MEMORY& memory) { return memory.m_available; });
}

bool GEN_MACHINE_INFO::get_total_usage_ram(uint64_t* bytes) {
    return store_memory(bytes, [](const GEN_SYSTEM_MEMORY& memory) { return total_of(memory) - memory.m_available; });
}

int gen_is_running_in_container() {
    return 0;
}

bool gen_check_is_running_in_container_for_file(const std::string& path) {
    constexpr int LONGEST_PIECE = 1024;
    const std::unique_ptr<FILE, int (*)(FILE*)> file(FIO_FILE_SYSTEM::fopen(path.c_str(), "r"), std::fclose);
    if (file == nullptr) {
        return false;
    }
    std::string last_piece;
    for (char piece[LONGEST_PIECE + 1]; std::fgets(piece, sizeof piece, file.get()) != nullptr;) {
        last_piece = piece;
    }
    return last_piece.find("/docker") != std::string::npos || last_piece.find("/lxc") != std::string::npos;
}

bool gen_is_valid_web_browser() {
    return false;
}
