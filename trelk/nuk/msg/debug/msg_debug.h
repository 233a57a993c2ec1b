// Debug output. A library's channel is one line, which the build generates into its internal header
// (brenvox_library's DEBUG_CHANNEL):
//
//     inline constexpr MSG_DEBUG_CHANNEL lib_debug("LIB");
//
//     lib_debug("%d files queued", count);   // level 2; shown as "Debug: LIB: 3 files queued"
//     lib_debug(3, "next is %s", name);      // shown from level 3 on
//
// Nothing is shown before msg_exe_init; docs/nuk_msg.md lists the settings. While debugging is off a call takes no lock
// and formats nothing: a channel tests the switch inline (mem_debug_channel.h) before it passes on a single argument.
// Any thread may call these functions.
#pragma once

#include <cstdarg>
#include <string>

#include "trelk/h/msg_d_level.h"
#include "trelk/nuk/mem/mem_debug_channel.h"
#include "trelk/nuk/msg/message/msg_types.h"
#include "trelk/nuk/msg/msg_export.h"
#include "trelk/nuk/msg/process/msg_exe_init.h"

inline constexpr MSG_D_LEVEL MSG_D_DEFAULT_LEVEL = 2;
inline constexpr MSG_D_LEVEL MSG_D_NEVER = -1;

// msg_local_vdebug under a fixed module name.
class MSG_EXPORT MSG_DEBUG_CHANNEL {
public:
    constexpr explicit MSG_DEBUG_CHANNEL(const char* module) : m_module(module) {}

#if defined(__clang__)
    bool operator()(const char* format, ...) const __attribute__((format(printf, 2, 3)));
    bool operator()(MSG_D_LEVEL level, const char* format, ...) const __attribute__((format(printf, 3, 4)));
#else
    [[gnu::always_inline, gnu::format(printf, 2, 3)]] inline bool operator()(const char* format, ...) const {
        return is_surely_off() || post(MSG_D_DEFAULT_LEVEL, format, __builtin_va_arg_pack());
    }
    [[gnu::always_inline, gnu::format(printf, 3, 4)]] inline bool operator()(MSG_D_LEVEL level, const char* format,
                                                                             ...) const {
        return is_surely_off() || post(level, format, __builtin_va_arg_pack());
    }
#endif

    // Whether a line of that level would be made: for callers whose arguments are costly.
    bool is_enabled(MSG_D_LEVEL level = MSG_D_DEFAULT_LEVEL) const;

private:
    // Before msg_exe_init, or while debugging is known to be off, a call does nothing and returns true.
    static bool is_surely_off() {
        return !msg_initialized || mem_debug_is_known_off();
    }

    bool post(MSG_D_LEVEL level, const char* format, ...) const __attribute__((format(printf, 3, 4)));

    const char* m_module;
};

// Posts "<module>: <text>" to the default report. False only when debugging is on and yet the module's switch, its
// level or the report refuses the line. The forms without a level use 0.
MSG_EXPORT bool msg_local_vdebug(const char* module, MSG_D_LEVEL level, const char* format, va_list args)
    __attribute__((format(printf, 3, 0)));
MSG_EXPORT bool msg_local_vdebug(const char* module, const char* format, va_list args)
    __attribute__((format(printf, 2, 0)));
MSG_EXPORT void msg_local_vdebug_void(const char* module, const char* format, va_list args)
    __attribute__((format(printf, 2, 0)));

// Posts the line whatever the settings say, also before msg_exe_init.
MSG_EXPORT bool msg_local_vdebug_no_checking_impl(const char* module, const char* format, ...)
    __attribute__((format(printf, 2, 3)));

// Posts the text without a module name while "debug_msg" is on. What follows its last "/" becomes the help id.
MSG_EXPORT bool msg_local_vinfo(const char* module, const char* format, va_list args)
    __attribute__((format(printf, 2, 0)));

// While debugging is on, asks the question and returns the display's answer as it comes; otherwise returns 0.
MSG_EXPORT int msg_vdebug_prompt(const std::string& text, MSG_PROMPT_TYPE type);

// Posts its own name as a debug line, to try the channel out.
MSG_EXPORT bool msg_dyn_debug();
