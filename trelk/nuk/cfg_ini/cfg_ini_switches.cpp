#include "trelk/nuk/cfg_ini/cfg_ini_switches.h"

#include <cstdlib>
#include <iterator>
#include <string_view>

#include "trelk/nuk/cfg_ini/cfg_ini_reader.h"
#include "trelk/nuk/cfg_ini/internal/cfg_ini_check.h"
#include "trelk/nuk/cfg_ini/internal/cfg_ini_entry.h"

namespace {

struct KNOWN_SWITCH {
    std::string_view name;
    const char* default_text;
};

constexpr KNOWN_SWITCH KNOWN_SWITCHES[] = {
    {"reserved_switch_0", "off"},
    {"reserved_switch_1", "off"},
    {"reserved_switch_2", "off"},
    {"reserved_switch_3", "off"},
    {"reserved_switch_4", "on"},
    {"reserved_switch_5", "on"},
    {"reserved_switch_6", "on"},
    {"reserved_switch_7", "on"},
    {"enhanced_html_reports", "off"},
    {"reserved_switch_9", "off"},
    {"reserved_switch_10", "on"},
    {"reserved_switch_11", "off"},
    {"msg_disable_crash_reporter", "off"},
    {"enable_platform_aware", "on"},
    {"reserved_switch_14", "on"},
    {"gui_uses_dockable_find", "on"},
    {"gui_uses_dockable_options", "on"},
    {"gui_uses_help_icon", "on"},
    {"msg_sqlite", "on"},
    {"new_dock_widget_layout", "off"},
    {"throv_flow", "on"},
    {"reserved_switch_21", "on"},
    {"reserved_switch_22", "on"},
    {"reserved_switch_23", "off"},
    {"brenvox_enable_board", "on"},
    {"reserved_switch_25", "on"},
    {"reserved_switch_26", "on"},
    {"tov_include_assembler_in_flow", "on"},
    {"gui_enable_tcl_command_mode", "on"},
    {"gui_enable_logging_user_action", "on"},
};
static_assert(std::size(KNOWN_SWITCHES) == CFG_INI_VAR_END);

const KNOWN_SWITCH& row_of(CFG_INI_VAR_ENUM ini_enum) {
    CFG_INI_CHECK(ini_enum >= CFG_INI_VAR_BEGIN && ini_enum < CFG_INI_VAR_END);
    return KNOWN_SWITCHES[ini_enum];
}

std::string name_of(CFG_INI_VAR_ENUM ini_enum) {
    return std::string(row_of(ini_enum).name);
}

}  // namespace

VYSTRA_BOOL cfg_is_on(CFG_INI_VAR_ENUM ini_enum) {
    return cfg_is_on(name_of(ini_enum), cfg_parse_bool(row_of(ini_enum).default_text).value_or(false));
}

int cfg_get_int_value(CFG_INI_VAR_ENUM ini_enum) {
    return cfg_get_int_value(name_of(ini_enum), std::atoi(row_of(ini_enum).default_text));
}

std::string cfg_get_value(CFG_INI_VAR_ENUM ini_enum) {
    return cfg_get_value_as<std::string>(name_of(ini_enum), cfg_get_default_value(ini_enum));
}

std::string cfg_get_default_value(CFG_INI_VAR_ENUM ini_enum) {
    return row_of(ini_enum).default_text;
}

void cfg_set_on(CFG_INI_VAR_ENUM ini_enum) {
    cfg_set_on(name_of(ini_enum));
}

void cfg_set_off(CFG_INI_VAR_ENUM ini_enum) {
    cfg_set_off(name_of(ini_enum));
}

void cfg_set_int_value(CFG_INI_VAR_ENUM ini_enum, int value) {
    cfg_set_int_value(name_of(ini_enum), value);
}

void cfg_set_value(CFG_INI_VAR_ENUM ini_enum, const char* value) {
    cfg_set_value(name_of(ini_enum), value);
}

std::optional<CFG_INI_VAR_ENUM> cfg_get_ini_var_enum_from_string(const char* name) {
    const std::string_view wanted = name;
    for (int row = CFG_INI_VAR_BEGIN; row < CFG_INI_VAR_END; ++row) {
        if (KNOWN_SWITCHES[row].name == wanted) {
            return static_cast<CFG_INI_VAR_ENUM>(row);
        }
    }
    return std::nullopt;
}
