#pragma once

// The known switches: INI variables that are asked for by enumerator and carry a default of their own.
// An enumerator outside the list is an internal error. Thread-safe, like the rest of cfg_ini_reader.h.

#include <optional>
#include <string>

#include "trelk/nuk/cfg_ini/cfg_ini_export.h"
#include "trelk/nuk/cfg_ini/vystra_bool.h"

// The variable's name is the enumerator in lower case without "CFG_INI_". Reserved rows belong to other tools.
enum CFG_INI_VAR_ENUM : int {
    CFG_INI_VAR_BEGIN = 0,
    CFG_INI_RESERVED_SWITCH_0 = CFG_INI_VAR_BEGIN,
    CFG_INI_RESERVED_SWITCH_1,
    CFG_INI_RESERVED_SWITCH_2,
    CFG_INI_RESERVED_SWITCH_3,
    CFG_INI_RESERVED_SWITCH_4,
    CFG_INI_RESERVED_SWITCH_5,
    CFG_INI_RESERVED_SWITCH_6,
    CFG_INI_RESERVED_SWITCH_7,
    CFG_INI_ENHANCED_HTML_REPORTS,
    CFG_INI_RESERVED_SWITCH_9,
    CFG_INI_RESERVED_SWITCH_10,
    CFG_INI_RESERVED_SWITCH_11,
    CFG_INI_MSG_DISABLE_CRASH_REPORTER,
    CFG_INI_ENABLE_PLATFORM_AWARE,
    CFG_INI_RESERVED_SWITCH_14,
    CFG_INI_GUI_USES_DOCKABLE_FIND,
    CFG_INI_GUI_USES_DOCKABLE_OPTIONS,
    CFG_INI_GUI_USES_HELP_ICON,
    CFG_INI_MSG_SQLITE,
    CFG_INI_NEW_DOCK_WIDGET_LAYOUT,
    CFG_INI_THROV_FLOW,
    CFG_INI_RESERVED_SWITCH_21,
    CFG_INI_RESERVED_SWITCH_22,
    CFG_INI_RESERVED_SWITCH_23,
    CFG_INI_BRENVOX_ENABLE_BOARD,
    CFG_INI_RESERVED_SWITCH_25,
    CFG_INI_RESERVED_SWITCH_26,
    CFG_INI_TOV_INCLUDE_ASSEMBLER_IN_FLOW,
    CFG_INI_GUI_ENABLE_TCL_COMMAND_MODE,
    CFG_INI_GUI_ENABLE_LOGGING_USER_ACTION,
    CFG_INI_VAR_END
};

// Each query falls back to the switch's default text ("on" or "off", which is 0 as an integer).
CFG_INI_EXPORT VYSTRA_BOOL cfg_is_on(CFG_INI_VAR_ENUM ini_enum);
CFG_INI_EXPORT int cfg_get_int_value(CFG_INI_VAR_ENUM ini_enum);
CFG_INI_EXPORT std::string cfg_get_value(CFG_INI_VAR_ENUM ini_enum);
CFG_INI_EXPORT std::string cfg_get_default_value(CFG_INI_VAR_ENUM ini_enum);

CFG_INI_EXPORT void cfg_set_on(CFG_INI_VAR_ENUM ini_enum);
CFG_INI_EXPORT void cfg_set_off(CFG_INI_VAR_ENUM ini_enum);
CFG_INI_EXPORT void cfg_set_int_value(CFG_INI_VAR_ENUM ini_enum, int value);
CFG_INI_EXPORT void cfg_set_value(CFG_INI_VAR_ENUM ini_enum, const char* value);

// The switch of exactly this name, letter case included. Reads no file.
CFG_INI_EXPORT std::optional<CFG_INI_VAR_ENUM> cfg_get_ini_var_enum_from_string(const char* name);
