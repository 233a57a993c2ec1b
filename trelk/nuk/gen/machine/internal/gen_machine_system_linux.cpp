#include "trelk/nuk/gen/machine/internal/gen_machine_system.h"

#include <fmt/core.h>
#include <sys/utsname.h>

#include <array>
#include <charconv>
#include <cmath>
#include <fstream>
#include <map>

namespace {

using FIELDS = std::map<std::string, std::string>;

// Reads lines of a name, a separator and a value. The first line of each name counts.
FIELDS read_fields(const char* path, char separator) {
    constexpr const char* BLANKS = " \t";
    FIELDS fields;
    std::ifstream file(path);
    for (std::string line; std::getline(file, line);) {
        const size_t split = line.find(separator);
        const size_t value = split == std::string::npos ? split : line.find_first_not_of(BLANKS, split + 1);
        if (value != std::string::npos) {
            std::string name = line.substr(0, split);
            name.erase(name.find_last_not_of(BLANKS) + 1);
            fields.try_emplace(std::move(name), line.substr(value));
        }
    }
    return fields;
}

template <typename NUMBER>
std::optional<NUMBER> leading_number(const std::string& text) {
    NUMBER number{};
    const bool found = std::from_chars(text.data(), text.data() + text.size(), number).ec == std::errc();
    return found ? std::optional(number) : std::nullopt;
}

// The values of os-release are quoted and escaped as in a shell.
std::string unquoted(const std::string& value) {
    const char quote = value.starts_with('"') || value.starts_with('\'') ? value.front() : '\0';
    std::string text;
    for (size_t i = quote == '\0' ? 0 : 1; i < value.size() && value[i] != quote; ++i) {
        if (value[i] == '\\' && quote != '\'' && i + 1 < value.size()) {
            ++i;
        }
        text += value[i];
    }
    return text;
}

template <typename FIELD>
std::optional<std::string> kernel_fact(FIELD utsname::*field) {
    utsname facts{};
    return uname(&facts) == 0 ? std::optional<std::string>(facts.*field) : std::nullopt;
}

}  // namespace

std::optional<std::string> gen_system_name() {
    const std::string name = unquoted(read_fields("/etc/os-release", '=')["PRETTY_NAME"]);
    return name.empty() ? kernel_fact(&utsname::sysname) : name;
}

std::optional<std::string> gen_system_version() {
    const std::optional<std::string> release = kernel_fact(&utsname::release);
    if (!release) {
        return std::nullopt;
    }
    std::array<unsigned int, 3> numbers{};
    const char* cursor = release->c_str();
    for (unsigned int& number : numbers) {
        cursor = std::from_chars(cursor, release->c_str() + release->size(), number).ptr;
        if (*cursor++ != '.') {
            break;
        }
    }
    return fmt::format("{}.{}.{}", numbers[0], numbers[1], numbers[2]);
}

std::optional<std::string> gen_system_hardware() {
    return kernel_fact(&utsname::machine);
}

std::optional<int> gen_system_cpu_megahertz() {
    const std::optional<double> megahertz = leading_number<double>(read_fields("/proc/cpuinfo", ':')["cpu MHz"]);
    return megahertz ? std::optional(static_cast<int>(std::lround(*megahertz))) : std::nullopt;
}

std::optional<GEN_SYSTEM_MEMORY> gen_system_memory() {
    constexpr uint64_t BYTES_PER_KB = 1024;
    FIELDS fields = read_fields("/proc/meminfo", ':');
    if (!fields.contains("MemTotal")) {
        return std::nullopt;
    }
    const auto bytes = [&](const char* name) {
        return leading_number<uint64_t>(fields[name]).value_or(0) * BYTES_PER_KB;
    };
    return GEN_SYSTEM_MEMORY{bytes("MemTotal"), bytes("SwapTotal"), bytes("MemAvailable") + bytes("SwapFree")};
}
