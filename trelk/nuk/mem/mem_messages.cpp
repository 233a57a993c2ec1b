#include "trelk/nuk/mem/mem_messages.h"

#include <algorithm>
#include <atomic>
#include <boost/locale/utf.hpp>
#include <cstdio>
#include <string>
#include <string_view>

#include "trelk/nuk/mem/internal/mem_debug.h"
#include "trelk/nuk/mem/internal/mem_system.h"
#include "trelk/nuk/mem/internal/mem_thread_state.h"
#include "trelk/nuk/mem/mem_debug_channel.h"
#include "trelk/nuk/mem/mem_settings.h"
#include "trelk/nuk/mem/mem_string.h"

MSG_INTERFACE* msg_interface = nullptr;

namespace {

namespace utf = boost::locale::utf;

// What a pipe takes in one piece, and so the longest line.
constexpr std::size_t LINE_SIZE = 4096;
constexpr std::size_t HOOK_TEXT_SIZE = 1024;

std::atomic<MEM_IPC_MODE> g_ipc_mode = MEM_IPC_MODE_NONE;
std::atomic<MEM_MESSAGE_CALLBACK> g_debug_callback;
std::atomic<MEM_MESSAGE_CALLBACK> g_info_callback;

// One line, built on the stack, since it may be made inside an allocator hook. A text that does not fit is cut
// between its characters' escapes, and the line's end is kept.
class DEBUG_LINE {
public:
    DEBUG_LINE(std::string_view head, std::string_view tail) : m_room(LINE_SIZE - tail.size() - 1), m_tail(tail) {
        append(head);
    }

    // For a quoted word inside a braced list that has to stay on one line.
    void append_tcl_word(std::string_view text) {
        constexpr std::string_view SPECIAL = "\\\"$[]{}";
        for (const char c : text) {
            const char escaped[] = {'\\', c == '\n' ? 'n' : c == '\r' ? 'r' : c};
            const bool needs_escape = c == '\n' || c == '\r' || SPECIAL.find(c) != std::string_view::npos;
            if (!append(needs_escape ? std::string_view(escaped, 2) : std::string_view(&c, 1))) {
                return;
            }
        }
    }

    // The inside of a JSON string. Bytes that are not UTF-8 become U+FFFD.
    void append_json_string(std::string_view text) {
        for (auto position = text.begin(); position != text.end();) {
            const auto start = position;
            utf::code_point code = utf::utf_traits<char>::decode(position, text.end());
            if (code == utf::illegal || code == utf::incomplete) {
                code = 0xFFFD;
                position = start + 1;
            }
            char piece[8] = {'\\'};
            std::size_t size = 2;
            if (code == '"' || code == '\\') {
                piece[1] = static_cast<char>(code);
            } else if (code >= 8 && code <= 13 && code != 11) {
                piece[1] = "btn?fr"[code - 8];
            } else if (code < 0x20) {
                size = static_cast<std::size_t>(std::snprintf(piece, sizeof piece, "\\u%04x", code));
            } else {
                size = static_cast<std::size_t>(utf::utf_traits<char>::encode(code, piece) - piece);
            }
            if (!append({piece, size})) {
                return;
            }
        }
    }

    // False, with nothing appended, when the text does not fit.
    bool append(std::string_view text) {
        if (m_size + text.size() > m_room) {
            return false;
        }
        m_size += text.copy(m_data + m_size, text.size());
        return true;
    }

    void write() {
        m_size += m_tail.copy(m_data + m_size, m_tail.size());
        m_data[m_size++] = '\n';
        mem_write_to_standard_output({m_data, m_size});
    }

private:
    char m_data[LINE_SIZE];
    std::size_t m_size = 0;
    const std::size_t m_room;
    const std::string_view m_tail;
};

// Every debug line that does not go to the message library takes this way, in the process's interprocess form.
void print_debug(std::string_view text) {
    switch (g_ipc_mode) {
        case MEM_IPC_MODE_TCL: {
            DEBUG_LINE line(R"(msg_tcl_post_message 0 { "Debug" "" "" ")",
                            R"(" {  } {  } 0 0 "" 0 0 "app" 0 -1 0 ""})");
            line.append_tcl_word(text);
            line.write();
            break;
        }
        case MEM_IPC_MODE_JSON: {
            DEBUG_LINE line(R"({"args":"","flag":0,"help_id":"","hierarchy_path":"","id":0,"object_type":"MSG_POST",)"
                            R"("raw":"","severity":0,"source":"app","source_id":-1,"sub_messages":[],"suppress":false,)"
                            R"("suppress_type":0,"text":")",
                            R"(","timestamp":0,"type":"Debug"})");
            line.append_json_string(text);
            line.write();
            break;
        }
        default: {
            DEBUG_LINE line("Debug: ", "");
            line.append(text.substr(0, LINE_SIZE - sizeof "Debug: "));
            line.write();
        }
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
    mem_debug_settings_changed();  // the new output decides anew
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
    char message[HOOK_TEXT_SIZE];
    const int size = std::snprintf(message, sizeof message, "MEM: %s", text);
    print_debug({message, std::min<std::size_t>(std::max(size, 0), sizeof message - 1)});
}

MEM_TBB_NO_MSG_DEBUG_UNTIL_SCOPE_EXIT::MEM_TBB_NO_MSG_DEBUG_UNTIL_SCOPE_EXIT()
    : m_restore(!mem_no_message_debug_flag.exchange(true)) {}

MEM_TBB_NO_MSG_DEBUG_UNTIL_SCOPE_EXIT::~MEM_TBB_NO_MSG_DEBUG_UNTIL_SCOPE_EXIT() {
    if (m_restore) {
        mem_no_message_debug_flag = false;
    }
}
