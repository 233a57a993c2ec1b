// Which colour a line gets.
#include <array>
#include <atomic>

#include "trelk/nuk/cfg_ini/cfg_ini_reader.h"
#include "trelk/nuk/cfg_ini/cfg_user_ini_reader.h"
#include "trelk/nuk/gen/text/gen_cstring.h"
#include "trelk/nuk/msg/debug/msg_d.h"
#include "trelk/nuk/msg/display/internal/msg_console.h"
#include "trelk/nuk/msg/display/msg_display.h"

namespace {

// In the order of their numbers.
constexpr std::array COLOR_NAMES = {"Black",      "Blue",           "Green",         "Cyan",
                                    "Red",        "Magenta",        "Yellow",        "Light_Gray",
                                    "Dark_Gray",  "Bright_Blue",    "Bright_Green",  "Bright_Cyan",
                                    "Bright_Red", "Bright_Magenta", "Bright_Yellow", "White"};

constexpr uint16_t BRIGHT_GREEN = 10;
constexpr uint16_t BRIGHT_CYAN = 11;
constexpr uint16_t BRIGHT_RED = 12;
constexpr uint16_t BRIGHT_MAGENTA = 13;

uint16_t preferred_color(CFG_USER_INI_ENUMS key, uint16_t default_color) {
    const uint16_t color = MSG_DISPLAY::convert_color_string_to_word(cfg_get_user_ini_value(key));
    return color != MSG_D::NO_COLOR ? color : default_color;
}

uint16_t color_of_type(MSG_POST_TYPE type) {
    // In the order of MSG_POST_TYPE.
    static const std::array colors = {
        preferred_color(COMMAND_LINE_ERROR_MESSAGE_COLOR, BRIGHT_RED),
        preferred_color(COMMAND_LINE_INFORMATION_MESSAGE_COLOR, BRIGHT_GREEN),
        preferred_color(COMMAND_LINE_WARNING_MESSAGE_COLOR, BRIGHT_CYAN),
        MSG_D::NO_COLOR,
        preferred_color(COMMAND_LINE_EXTRA_INFORMATION_MESSAGE_COLOR, BRIGHT_GREEN),
        preferred_color(COMMAND_LINE_CRITICAL_WARNING_MESSAGE_COLOR, BRIGHT_MAGENTA),
    };
    return static_cast<size_t>(type) < colors.size() ? colors[type] : MSG_D::NO_COLOR;
}

bool user_wants_color(bool by_default) {
    return cfg_is_on("msg_command_line_color") ||
           cfg_user_ini_is_on(DISPLAY_COMMAND_LINE_MESSAGES_IN_COLOR, by_default);
}

bool talks_to_parent() {
    return MSG_DISPLAY::get_ipc_mode() || MSG_DISPLAY::get_ipc_json_mode();
}

// Once false, always false.
bool messages_are_colored() {
    static std::atomic<bool> colored =
        msg_stdout_is_terminal() && !cfg_is_on("msg_command_line_color_disable") && user_wants_color(true);
    if (colored && (talks_to_parent() || MSG_DISPLAY::get_no_color_mode())) {
        colored = false;
    }
    return colored;
}

}  // namespace

uint16_t MSG_DISPLAY::convert_color_string_to_word(const std::string& text) {
    for (uint16_t color = 0; color < COLOR_NAMES.size(); ++color) {
        if (text == std::to_string(color) || gen_stricmp(text.c_str(), COLOR_NAMES[color]) == 0) {
            return color;
        }
    }
    return MSG_D::NO_COLOR;
}

uint16_t msg_message_color(const MSG_POST& msg) {
    if (!messages_are_colored()) {
        return MSG_D::NO_COLOR;
    }
    const MSG_POST_TYPE type = msg.get_real_type();
    // One that was read back from a form is a plain MSG_POST and has no colour.
    const auto* debug_msg = type == MSG_TYPE_DEBUG ? dynamic_cast<const MSG_D*>(&msg) : nullptr;
    return debug_msg != nullptr ? debug_msg->get_command_line_color() : color_of_type(type);
}

uint16_t msg_internal_error_color() {
    const bool colored = !talks_to_parent() && msg_stdout_is_terminal() && user_wants_color(false);
    return colored ? preferred_color(COMMAND_LINE_INTERNAL_ERROR_MESSAGE_COLOR, BRIGHT_RED) : MSG_D::NO_COLOR;
}
