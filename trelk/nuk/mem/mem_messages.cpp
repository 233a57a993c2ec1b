#include "trelk/nuk/mem/mem_messages.h"

#include <atomic>
#include <cstdio>
#include <string>
#include <string_view>

#include "trelk/nuk/mem/internal/mem_debug.h"
#include "trelk/nuk/mem/internal/mem_system.h"
#include "trelk/nuk/mem/internal/mem_thread_state.h"
#include "trelk/nuk/mem/mem_settings.h"
#include "trelk/nuk/mem/mem_string.h"

MSG_INTERFACE* msg_interface = nullptr;

namespace {

constexpr std::size_t HOOK_TEXT_SIZE = 256;

std::atomic<MEM_IPC_MODE> g_ipc_mode = MEM_IPC_MODE_NONE;
std::atomic<MEM_MESSAGE_CALLBACK> g_debug_callback;
std::atomic<MEM_MESSAGE_CALLBACK> g_info_callback;

// For a quoted word inside a braced list that has to stay on one line.
std::string tcl_escaped(std::string_view text) {
    constexpr std::string_view SPECIAL = "\\\"$[]{}";
    std::string escaped;
    for (const char c : text) {
        if (c == '\n' || c == '\r') {
            escaped += c == '\n' ? "\\n" : "\\r";
            continue;
        }
        if (SPECIAL.find(c) != std::string_view::npos) {
            escaped += '\\';
        }
        escaped += c;
    }
    return escaped;
}

void print_debug(const std::string& text) {
    switch (g_ipc_mode) {
        case MEM_IPC_MODE_TCL:
            std::printf(R"(msg_tcl_post_message 0 { "Debug" "" "" "%s" {  } {  } 0 0 "" 0 0 "app" 0 -1 0 ""})"
                        "\n",
                        tcl_escaped(text).c_str());
            break;
        case MEM_IPC_MODE_JSON:
            std::printf(R"({"args":"","flag":0,"help_id":"","hierarchy_path":"","id":0,"object_type":"MSG_POST",)"
                        R"("raw":"","severity":0,"source":"app","source_id":-1,"sub_messages":[],"suppress":false,)"
                        R"("suppress_type":0,"text":%s,"timestamp":0,"type":"Debug"})"
                        "\n",
                        stl_json_quoted(text).c_str());
            break;
        default:
            std::printf("Debug: %s\n", text.c_str());
    }
}

__attribute__((format(printf, 2, 0))) std::string tagged_text(const char* tag, const char* format, va_list args) {
    std::string text;
    stl_vsprintf(&text, format, args);
    return std::string(tag != nullptr ? tag : "") + ": " + text;
}

}  // namespace

void mem_set_ipc_mode(MEM_IPC_MODE mode) {
    g_ipc_mode = mode;
}

void mem_set_msg_local_vdebug_callback(MEM_MESSAGE_CALLBACK callback) {
    g_debug_callback = callback;
}

void mem_set_msg_local_vinfo_callback(MEM_MESSAGE_CALLBACK callback) {
    g_info_callback = callback;
}

bool mem_msg_local_vdebug(const char* tag, const char* format, va_list args) {
    if (const auto callback = g_debug_callback.load()) {
        return callback(tag, format, args);
    }
    if (mem_cfg_is_on("debug_msg", false)) {
        print_debug(tagged_text(tag, format, args));
    }
    return true;
}

bool mem_msg_local_vinfo(const char* tag, const char* format, va_list args) {
    if (const auto callback = g_info_callback.load()) {
        return callback(tag, format, args);
    }
    std::puts(tagged_text(tag, format, args).c_str());
    return true;
}

bool mem_msg_debug(const char* format, ...) {
    bool result = true;
    va_list args;
    va_start(args, format);
    if (!mem_this_thread.in_hook) {
        result = mem_msg_local_vdebug("MEM", format, args);
    } else if (mem_debug_flag) {
        char text[HOOK_TEXT_SIZE];
        std::vsnprintf(text, sizeof text, format, args);
        mem_print_debug_line(text);
    }
    va_end(args);
    return result;
}

void mem_msg_debug_arg(const char* format, const char* argument) {
    std::string text;
    MEM_DETAIL::stl_raw_sprintf(&text, format, argument);
    print_debug(text);
}

void mem_print_debug_line(const char* text) {
    char line[2 * HOOK_TEXT_SIZE];
    std::snprintf(line, sizeof line, "Debug: MEM: %s\n", text);
    mem_write_to_standard_output(line);
}

MEM_TBB_NO_MSG_DEBUG_UNTIL_SCOPE_EXIT::MEM_TBB_NO_MSG_DEBUG_UNTIL_SCOPE_EXIT()
    : m_restore(!mem_no_message_debug_flag.exchange(true)) {}

MEM_TBB_NO_MSG_DEBUG_UNTIL_SCOPE_EXIT::~MEM_TBB_NO_MSG_DEBUG_UNTIL_SCOPE_EXIT() {
    if (m_restore) {
        mem_no_message_debug_flag = false;
    }
}
