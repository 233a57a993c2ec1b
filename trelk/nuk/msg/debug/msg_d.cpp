#include "trelk/nuk/msg/debug/msg_d.h"

#include <tbb/concurrent_hash_map.h>

#include <array>
#include <cstdio>

#include "trelk/h/brenvox_no_destructor.h"
#include "trelk/nuk/cfg_ini/cfg_ini_reader.h"
#include "trelk/nuk/gen/text/gen_ascii.h"
#include "trelk/nuk/msg/debug/internal/msg_debug_text.h"
#include "trelk/nuk/msg/debug/msg_debug.h"
#include "trelk/nuk/msg/display/msg_display.h"
#include "trelk/nuk/msg/internal/msg_environment.h"

namespace {

constexpr size_t TEXT_BUFFER_SIZE = 4096;

// On the ordinary heap, where leak checkers can follow the pointers to the keys.
using COLOR_TABLE = tbb::concurrent_hash_map<std::string, uint16_t, tbb::tbb_hash_compare<std::string>,
                                             std::allocator<std::pair<const std::string, uint16_t>>>;

// Never destroyed: threads may still write debug lines while the process exits.
COLOR_TABLE& color_table() {
    static BRENVOX_NO_DESTRUCTOR<COLOR_TABLE> table;
    return *table;
}

struct DEBUG_SETTINGS {
    bool m_global_ini = false;
    bool m_per_subsystem_ini = false;
    MSG_D_LEVEL m_global_level = MSG_D_NEVER;
};

// The general settings as they are now. Each caller gets a copy, so threads share nothing.
DEBUG_SETTINGS check_ini() {
    DEBUG_SETTINGS settings;
    cfg_check_debug_ini_values(&settings.m_global_ini, &settings.m_per_subsystem_ini, &settings.m_global_level);
    return settings;
}

bool is_disabled_by_environment() {
    static const bool is_disabled = msg_environment_switch_is_on("MSG_DISABLE_DEBUG_MSG");
    return is_disabled;
}

std::string module_with(const char* module, const char* suffix) {
    return std::string(module != nullptr ? module : "") + suffix;
}

bool admits(const char* module, MSG_D_LEVEL level) {
    const DEBUG_SETTINGS settings = check_ini();
    if (level == MSG_D_NEVER) {
        return false;
    }
    if (!settings.m_per_subsystem_ini) {
        return settings.m_global_ini && level <= settings.m_global_level;
    }
    return cfg_is_on(module_with(module, "_debug_msg"), settings.m_global_ini) &&
           level <= cfg_get_int_value(module_with(module, "_debug_msg_level"), settings.m_global_level);
}

}  // namespace

std::string msg_format_debug_text(const char* format, va_list args) {
    std::array<char, TEXT_BUFFER_SIZE> buffer;
    va_list copy;
    va_copy(copy, args);
    const int length = std::vsnprintf(buffer.data(), buffer.size(), format, copy);
    va_end(copy);
    return length > 0 ? buffer.data() : "";
}

constinit std::atomic<bool> MSG_D::m_insert = true;

MSG_D::MSG_D(MSG_REPORT* report) : MSG_POST(report, MSG_TYPE_DEBUG), m_enabled(check_ini().m_global_ini) {
    m_severity_level = MSG_D_DEFAULT_LEVEL;
}

MSG_POST* MSG_D::clone() const {
    return new MSG_D(*this);
}

bool MSG_D::post() {
    return is_enabled() && MSG_POST::post();
}

bool MSG_D::set_enabled(const char* module, MSG_D_LEVEL level) {
    lookup_command_line_color(module);
    set_severity_level(level);
    m_enabled = admits(module, level);
    return m_enabled;
}

void MSG_D::lookup_command_line_color(const char* module) {
    std::string key = module_with(module, "_DEBUG_MSG_COLOR");
    gen_toupper(key);
    if (COLOR_TABLE::const_accessor entry; color_table().find(entry, key)) {
        m_color = entry->second;
        return;
    }
    if (m_insert) {
        if (const uint16_t color = MSG_DISPLAY::convert_color_string_to_word(cfg_get_value(key)); color != NO_COLOR) {
            m_color = color;
        }
        color_table().emplace(key, m_color);
    }
}

void MSG_D::fill_args_simple(const char* module, const char* format, va_list args) {
    fill_args_simple(module, msg_format_debug_text(format, args).c_str());
}

void MSG_D::fill_args_simple(const char* module, const char* text) {
    m_full_text = module_with(module, ": ") + text;
}

bool MSG_D::debug_messages_enabled(const char* module) {
    if (is_disabled_by_environment()) {
        return false;
    }
    const DEBUG_SETTINGS settings = check_ini();
    return settings.m_global_ini ||
           (settings.m_per_subsystem_ini && (module == nullptr || cfg_is_on(module_with(module, "_debug_msg"))));
}

void MSG_D::enable_color_table_insertion() {
    m_insert = true;
}

void MSG_D::disable_color_table_insertion() {
    m_insert = false;
}

void MSG_D::set_timestamp_on_tree() {
    static const bool is_stamped = cfg_is_on("msg_get_timestamp_for_debug_messages");
    if (is_stamped) {
        MSG_POST::set_timestamp_on_tree();
    }
}
