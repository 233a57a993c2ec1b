#include "trelk/nuk/cfg_ini/internal/cfg_user_ini_table.h"

#include <algorithm>
#include <utility>

#include "trelk/nuk/cfg_ini/internal/cfg_ini_check.h"
#include "trelk/nuk/gen/text/gen_cstring.h"

namespace {

// The lists of allowed values that cfg_user_ini_keys.inc refers to.
constexpr std::span<const char* const> ANY;
constexpr const char* SWITCH[] = {"off", "on"};
constexpr const char* DIGIT[] = {"0", "1"};
constexpr const char* SWITCH_OR_DIGIT[] = {"off", "on", "0", "1"};
constexpr const char* SWITCH_OR_DEFAULT[] = {"default", "off", "on"};
constexpr const char* WAVEFORM_FORMAT[] = {"2", "1", "0", "vcd", "pwave", "wave"};
constexpr const char* LANGUAGE[] = {"ZHDL", "Verilog", "VHDL"};
// clang-format off
constexpr const char* COLOR[] = {
    "15", "14", "13", "12", "11", "10", "9", "8", "7", "6", "5", "4", "3", "2", "1", "0",
    "White", "Bright_Yellow", "Bright_Magenta", "Bright_Red", "Bright_Cyan", "Bright_Green", "Bright_Blue", "Dark_Gray",
    "Light_Gray", "Yellow", "Magenta", "Red", "Cyan", "Green", "Blue", "Black",
};
// clang-format on

constexpr CFG_USER_INI_KEY_INFO KEYS[] = {
#define CFG_USER_INI_KEY(key, ...) {#key, __VA_ARGS__},
#include "trelk/nuk/cfg_ini/cfg_user_ini_keys.inc"
#undef CFG_USER_INI_KEY
    {},
};

constexpr std::pair<const char*, CFG_USER_INI_ENUMS> OLD_NAMES[] = {
    {"Post warning messages", DISPLAY_WARNING_MESSAGES},
    {"Post information messages", DISPLAY_INFORMATION_MESSAGES},
    {"Run processes at lower priority", RUN_PROCESS_AT_LOWER_PRIORITY},
    {"GENERATE_HTML_REPORT_FILE", GENERATE_HTML_REPORT_FILES},
    {"Generate HTML report file", GENERATE_HTML_REPORT_FILES},
    {"GENERATE_JSON_REPORT_FILE", GENERATE_JSON_REPORT_FILES},
    {"Generate JSON report file", GENERATE_JSON_REPORT_FILES},
    {"GENERATE_SINGLE_TEXT_REPORT_FILE", GENERATE_SINGLE_REPORT_FILE},
    {"Beep when process done", SOUND_WHEN_PROCESS_DONE},
    {"Show message box when process done", DISPLAY_MESSAGE_WHEN_PROCESS_DONE},
    {"Brenvox Murmex Enabled", MURMEX_ENABLED},
    {"Brenvox Murmex IE", MURMEX_IE_ENABLED},
    {"Company Name", MURMEX_COMPANY_NAME},
    {"FAE Name", MURMEX_FAE_NAME},
    {"Keep XML Files", MURMEX_SAVE_XML_FILES},
    {"Keep XML Files In", MURMEX_SAVE_XML_FILES_LOCATION},
    {"Read/Write HEX files to word boundary", READ_WRITE_HEX_FILES_TO_WORD_BOUNDARY},
    {"Auto Recompile", AUTO_RECOMPILE_BEFORE_SIM},
};

}  // namespace

bool CFG_USER_INI_KEY_INFO::allows(const char* value) const {
    const auto is_value = [&](const char* allowed) { return gen_stricmp(allowed, value) == 0; };
    return allowed_values.empty() || std::ranges::any_of(allowed_values, is_value);
}

const CFG_USER_INI_KEY_INFO& cfg_user_ini_key_info(CFG_USER_INI_ENUMS key) {
    CFG_INI_CHECK(key >= 0 && key <= CFG_USER_INI_END);
    return KEYS[key];
}

const CFG_USER_INI_KEY_INFO* cfg_user_ini_find_key(const char* name) {
    for (const CFG_USER_INI_KEY_INFO& key : std::span(KEYS).first(CFG_USER_INI_END)) {
        if (gen_stricmp(key.name, name) == 0) {
            return &key;
        }
    }
    return nullptr;
}

std::string cfg_user_ini_current_name(const std::string& name) {
    for (const auto& [old_name, key] : OLD_NAMES) {
        if (gen_stricmp(old_name, name.c_str()) == 0) {
            return KEYS[key].name;
        }
    }
    return name;
}
