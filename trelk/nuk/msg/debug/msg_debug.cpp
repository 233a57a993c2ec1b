#include "trelk/nuk/msg/debug/msg_debug.h"

#include "trelk/nuk/msg/debug/internal/msg_debug_text.h"
#include "trelk/nuk/msg/debug/msg_d.h"
#include "trelk/nuk/msg/internal/msg_debug.h"
#include "trelk/nuk/msg/message/msg_prompt.h"
#include "trelk/nuk/msg/process/msg_exe_init.h"

namespace {

constexpr MSG_D_LEVEL LEAST_DETAILED_LEVEL = 0;

// Tells the inline switch when debugging is off, so that the next calls stop before they get here.
bool debugging_is_on() {
    if (!msg_initialized) {
        return false;
    }
    const uint32_t before = mem_debug_switch.load();  // read first: a change meanwhile keeps the switch open
    if (MSG_D::debug_messages_enabled(nullptr)) {
        return true;
    }
    mem_debug_known_off_since(before);
    return false;
}

// Kept out of line, so that the callers' test for "debugging is off" needs no frame for a message.
[[gnu::noinline, gnu::format(printf, 3, 0)]] bool post_line(const char* module, MSG_D_LEVEL level, const char* format,
                                                            va_list args) {
    MSG_D message;
    if (!message.set_enabled(module, level)) {
        return false;
    }
    message.fill_args_simple(module, format, args);
    return message.post();
}

}  // namespace

#if defined(__clang__)
bool MSG_DEBUG_CHANNEL::operator()(const char* format, ...) const {
    va_list args;
    va_start(args, format);
    const bool result = is_surely_off() || !debugging_is_on() || post_line(m_module, MSG_D_DEFAULT_LEVEL, format, args);
    va_end(args);
    return result;
}

bool MSG_DEBUG_CHANNEL::operator()(MSG_D_LEVEL level, const char* format, ...) const {
    va_list args;
    va_start(args, format);
    const bool result = is_surely_off() || !debugging_is_on() || post_line(m_module, level, format, args);
    va_end(args);
    return result;
}
#endif

bool MSG_DEBUG_CHANNEL::post(MSG_D_LEVEL level, const char* format, ...) const {
    va_list args;
    va_start(args, format);
    const bool result = !debugging_is_on() || post_line(m_module, level, format, args);
    va_end(args);
    return result;
}

bool MSG_DEBUG_CHANNEL::is_enabled(MSG_D_LEVEL level) const {
    return !is_surely_off() && debugging_is_on() && MSG_D().set_enabled(m_module, level);
}

bool msg_local_vdebug(const char* module, MSG_D_LEVEL level, const char* format, va_list args) {
    return !msg_initialized || mem_debug_is_known_off() || !debugging_is_on() || post_line(module, level, format, args);
}

bool msg_local_vdebug(const char* module, const char* format, va_list args) {
    return !msg_initialized || mem_debug_is_known_off() || !debugging_is_on() ||
           post_line(module, LEAST_DETAILED_LEVEL, format, args);
}

void msg_local_vdebug_void(const char* module, const char* format, va_list args) {
    msg_local_vdebug(module, format, args);
}

bool msg_local_vdebug_no_checking_impl(const char* module, const char* format, ...) {
    MSG_D message;
    message.lookup_command_line_color(module);
    message.force_enabled();

    va_list args;
    va_start(args, format);
    message.fill_args_simple(module, format, args);
    va_end(args);
    return message.post();
}

bool msg_local_vinfo(const char* /*module*/, const char* format, va_list args) {
    MSG_D message;
    if (!message.is_enabled()) {
        return false;
    }

    // The text is final; fill_args would take a "%1" in it for a placeholder.
    std::string text = msg_format_debug_text(format, args);
    if (const size_t slash = text.rfind('/'); slash != std::string::npos) {
        message.set_help_id(&text[slash + 1]);
        text.resize(slash);
    }
    message.set_msg_text(text.c_str());
    message.set_raw_text(text.c_str());
    return message.post();
}

int msg_vdebug_prompt(const std::string& text, MSG_PROMPT_TYPE type) {
    if (!debugging_is_on()) {
        return MSG_PROMPT::MSG_VALUE_NONE;
    }

    // The answer is not narrowed, so the class does not matter, only the buttons.
    MSG_O question;
    if (MSG_PROMPT::get_first_button(type) != MSG_PROMPT::MSG_VALUE_NONE) {
        question.set_type(type);
    }
    question.set_msg_text(text.c_str());
    return question.prompt();
}

bool msg_dyn_debug() {
    return msg_debug("%s", "msg_dyn_debug");
}
