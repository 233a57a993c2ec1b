#include "trelk/nuk/mem/mem_settings.h"

#include <atomic>
#include <cstdlib>

#include "trelk/nuk/mem/mem_environment.h"
#include "trelk/nuk/mem/mem_string.h"

namespace {

std::atomic<bool (*)(const char*, bool)> g_is_on;
std::atomic<void (*)(const char*, int*, int)> g_get_int_value;
std::atomic<void (*)(const char*, std::string*)> g_get_value;

}  // namespace

std::optional<bool> mem_parse_switch(std::string_view text) {
    std::string lowered(text);
    stl_tolower(lowered);
    if (lowered == "on" || lowered == "1") {
        return true;
    }
    if (lowered == "off" || lowered == "0") {
        return false;
    }
    return std::nullopt;
}

bool mem_cfg_is_on(const char* name, bool default_value) {
    if (name == nullptr) {
        return default_value;
    }
    if (const auto is_on = g_is_on.load()) {
        return is_on(name, default_value);
    }
    return mem_parse_switch(mem_environment_text(name)).value_or(default_value);
}

int mem_cfg_get_int_value(const char* name, int default_value) {
    if (name == nullptr) {
        return default_value;
    }
    if (const auto get_int_value = g_get_int_value.load()) {
        int value = 0;
        get_int_value(name, &value, default_value);
        return value;
    }
    const std::string value = mem_environment_text(name);
    return value.empty() ? default_value : std::atoi(value.c_str());
}

std::string mem_cfg_get_value(const char* name) {
    if (name == nullptr) {
        return {};
    }
    if (const auto get_value = g_get_value.load()) {
        std::string value;
        get_value(name, &value);
        return value;
    }
    return mem_environment_text(name);
}

void mem_set_cfg_is_on_callback(bool (*callback)(const char*, bool)) {
    g_is_on = callback;
}

void mem_set_cfg_get_int_value_callback(void (*callback)(const char*, int*, int)) {
    g_get_int_value = callback;
}

void mem_set_cfg_get_value_callback(void (*callback)(const char*, std::string*)) {
    g_get_value = callback;
}
