#include "trelk/nuk/msg/display/msg_display.h"

#include <tcl.h>

#include <nlohmann/json.hpp>

#include "trelk/h/brenvox_no_destructor.h"
#include "trelk/nuk/cfg_ini/cfg_ini_reader.h"
#include "trelk/nuk/mem/mem_messages.h"
#include "trelk/nuk/msg/debug/msg_d.h"
#include "trelk/nuk/msg/display/internal/msg_console.h"
#include "trelk/nuk/msg/display/internal/msg_display_db.h"
#include "trelk/nuk/msg/forms/msg_tcl_commands.h"
#include "trelk/nuk/msg/internal/msg_check.h"
#include "trelk/nuk/msg/internal/msg_environment.h"
#include "trelk/nuk/msg/message/msg_prompt.h"
#include "trelk/nuk/thr/thr_mutex.h"

namespace {

constexpr size_t INDENT_WIDTH = 4;

// Never destroyed: writer threads may still show debug lines while the process exits.
THR_MUTEX_OBJ& output_mutex() {
    static BRENVOX_NO_DESTRUCTOR<THR_MUTEX_OBJ> mutex;
    return *mutex;
}

void write_plain_line(std::string text) {
    msg_write_line(std::move(text), MSG_D::NO_COLOR, true);
}

// The parent reads the report address 0 as its own default report.
std::string tcl_command(const char* name, const std::string& word) {
    return name + (" 0 " + word);
}

void send_to_parent(const MSG_POST& msg) {
    std::string form;
    if (MSG_DISPLAY::get_ipc_mode()) {
        msg.to_tcl_string(form);
        form = tcl_command(msg_tcl_post_cmd, form);
    } else {
        msg.to_json_string(form);
    }
    write_plain_line(std::move(form));
}

// Whether Tcl reads the text back unchanged from between braces. Stricter than balanced braces (msg_brace_depth): a
// backslash before a line break is still replaced inside braces, and a final one would escape the closing brace.
bool survives_braces(std::string_view text) {
    int depth = 0;
    for (size_t i = 0; i < text.size() && depth >= 0; ++i) {
        if (text[i] == '\\') {
            if (++i == text.size() || text[i] == '\n') {
                return false;
            }
        } else {
            depth += (text[i] == '{') - (text[i] == '}');
        }
    }
    return depth == 0;
}

std::string tcl_word(std::string_view text) {
    if (survives_braces(text)) {
        return '{' + std::string(text) + '}';
    }
    // Such a text is written with backslashes, and without the Tcl allocator, which a crash may have damaged.
    const int length = static_cast<int>(text.size());
    int flags = 0;
    std::string word(Tcl_ScanCountedElement(text.data(), length, &flags) + 1, '\0');
    word.resize(Tcl_ConvertCountedElement(text.data(), length, word.data(), flags));
    return word;
}

}  // namespace

std::atomic<bool> MSG_DISPLAY::m_ipc_mode = false;
std::atomic<bool> MSG_DISPLAY::m_ipc_json_mode = false;
std::atomic<bool> MSG_DISPLAY::m_no_color_mode = false;
std::atomic<bool> MSG_DISPLAY::m_no_msg_box = false;
std::atomic<bool> MSG_DISPLAY::m_buffer_stdout = !msg_stdout_is_terminal();

void MSG_DISPLAY::set_ipc_mode() {
    m_ipc_mode = true;
    mem_set_ipc_mode(MEM_IPC_MODE_TCL);
}

void MSG_DISPLAY::set_ipc_json_mode() {
    m_ipc_json_mode = true;
    if (!m_ipc_mode) {
        mem_set_ipc_mode(MEM_IPC_MODE_JSON);
    }
}

MSG_DISPLAY::MSG_DISPLAY() {
    if (const std::string dont_buffer = "msg_dont_buffer_messages"; !cfg_get_value(dont_buffer).empty()) {
        set_buffer_stdout(!cfg_is_on(dont_buffer));
    }
    if (msg_environment_switch_is_on("PBUILD_BUILD")) {  // nobody is there to close a box
        set_no_msg_box(true);
    }
    if (cfg_is_on("msg_stream_html")) {
        m_html = msg_html_stream();
    }
}

// The stream outlives the display, but what the display showed is written with it.
MSG_DISPLAY::~MSG_DISPLAY() {
    flush_html();
}

void MSG_DISPLAY::post_display(MSG_POST* msg, unsigned depth) {
    if (msg->get_msg_text().empty()) {
        return;
    }
    static const bool fast_debug = cfg_is_on("fast_debug_msg");
    if (fast_debug) {
        // The root writes its whole tree; the branches come back here for the console only.
        if (depth == 0) {
            msg->fast_debug_output(0);
        }
        if (msg->get_type() == MSG_TYPE_DEBUG) {
            return;
        }
    }

    const uint16_t color = msg_message_color(*msg);
    const THR_SCOPED_MUTEX lock(output_mutex());
    if (get_ipc_mode() || get_ipc_json_mode()) {
        send_to_parent(*msg);
    } else if (!msg->get_suppress()) {
        show_on_console(msg, depth, color);
    }
}

void MSG_DISPLAY::show_on_console(MSG_POST* msg, unsigned depth, uint16_t color) {
    std::string text = msg->get_msg_text_with_loc();
    if (m_html) {
        m_html->add_line(text, msg->get_real_type(), depth);
    }
    text.insert(0, INDENT_WIDTH * depth, ' ');
    msg_write_line(std::move(text), color, !buffer_stdout());
    for (MSG_POST* sub_msg : msg->sub_messages()) {
        post_display(sub_msg, depth + 1);
    }
}

int MSG_DISPLAY::prompt_display(MSG_PROMPT* prompt) {
    if (get_ipc_mode() || get_ipc_json_mode()) {
        // A parent cannot answer.
        MSG_CHECK_TEXT(prompt->get_type() == MSG_PROMPT_OK,
                       ("Unable to display prompt message " + prompt->get_help_id()).c_str());
        send_to_parent(MSG_POST(*prompt));
    } else {
        write_plain_line(prompt->get_msg_text_c_str());
    }
    return MSG_PROMPT::get_first_button(prompt->get_type());
}

void MSG_DISPLAY::internal_error_display(std::string text) {
    msg_write_line(format_ie_msg(text), msg_internal_error_color(), true);
}

void MSG_DISPLAY::flush_html() {
    if (m_html) {
        m_html->flush();
    }
}

std::string MSG_DISPLAY::format_ie_msg(std::string_view text) {
    if (get_ipc_mode()) {
        return tcl_command(msg_tcl_ie_cmd, tcl_word(text));
    }
    if (get_ipc_json_mode()) {
        const nlohmann::json object = {{"object_type", "internal_error"}, {"text", text}};
        return object.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    }
    return std::string(text);
}
