#pragma once

// A library's debug lines under its own tag, for the libraries below the message library. Its channel is one line,
// which the build generates into its internal header (brenvox_library's DEBUG_CHANNEL):
//
//     inline constexpr MEM_DEBUG_CHANNEL lib_debug("LIB");
//
//     lib_debug("%d files queued", count);   // "Debug: LIB: 3 files queued", while "debug_msg" is on
//
// The lines go where mem_msg_local_vdebug sends them (see mem_messages.h). Any thread may call a channel.

#include <atomic>
#include <cstdint>

#include "trelk/nuk/mem/mem_export.h"

// The process's debug switch, which every debug channel tests inline before it makes a call or touches an argument.
// Bit 0 is set while every debug line is known to be dropped: the message library sets it once it has found debugging
// off, and each change of the settings or of the output clears it and counts up the rest, so that a finding made before
// the change cannot set the bit afterwards. Any thread may use these.
MEM_EXPORT extern std::atomic<uint32_t> mem_debug_switch;

inline bool mem_debug_is_known_off() {
    return (mem_debug_switch.load(std::memory_order_relaxed) & 1) != 0;
}

// Called by whatever may turn debug lines on: the INI store when a setting changes, the installing of an output.
MEM_EXPORT void mem_debug_settings_changed();

// Sets bit 0, unless the settings have changed since `state` was read from mem_debug_switch.
MEM_EXPORT void mem_debug_known_off_since(uint32_t state);

class MEM_EXPORT MEM_DEBUG_CHANNEL {
public:
    // The tag is not copied: a literal, as above.
    constexpr explicit MEM_DEBUG_CHANNEL(const char* tag) : m_tag(tag) {}

    // Posts a printf-style line. Leaves errno as it was, so that a line may stand between a failure and its report.
    // While debugging is known to be off it costs a load and a test: the arguments are passed on only past it.
#if defined(__clang__)
    void operator()(const char* format, ...) const __attribute__((format(printf, 2, 3)));
#else
    [[gnu::always_inline, gnu::format(printf, 2, 3)]] inline void operator()(const char* format, ...) const {
        if (!mem_debug_is_known_off()) {
            post(format, __builtin_va_arg_pack());
        }
    }
#endif

private:
    void post(const char* format, ...) const __attribute__((format(printf, 2, 3)));

    const char* m_tag;
};
