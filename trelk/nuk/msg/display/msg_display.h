#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "trelk/nuk/msg/msg_export.h"

class MSG_DISPLAY_DB;
class MSG_POST;
class MSG_PROMPT;

// The output side of a report. This class writes to standard output: indented, coloured text for a person or, in an
// inter-process mode, one Tcl command or JSON object for each message. Derive from it to show messages elsewhere.
//
// Any thread may call any operation; the lines of one message tree stay together.
class MSG_EXPORT MSG_DISPLAY {
public:
    // With the INI switch "msg_stream_html" on, console messages are also appended to "messages.htm" in the project's
    // database directory. All displays of the process share that stream, which is emptied once, at its first line.
    MSG_DISPLAY();
    MSG_DISPLAY(const MSG_DISPLAY&) = default;
    MSG_DISPLAY& operator=(const MSG_DISPLAY&) = default;
    virtual ~MSG_DISPLAY();

    // Shows the message and its sub-messages. An empty text hides the whole tree; so does the suppress bit, except
    // from a parent process.
    virtual void post_display(MSG_POST* msg, unsigned depth);

    // Shows the prompt and, without waiting, answers its first button as a MSG_PROMPT::MSG_VALUE. In an inter-process
    // mode any button set but OK is an internal error.
    virtual int prompt_display(MSG_PROMPT* prompt);

    virtual void internal_error_display(std::string text);

    // Writes the HTML lines that are still queued, by every display.
    void flush_html();

    // The text of an internal error as the current mode writes it, without a line end.
    static std::string format_ie_msg(std::string_view text);

    // "0" to "15", or a name such as "Bright_Red" in any case; MSG_D::NO_COLOR for anything else.
    static uint16_t convert_color_string_to_word(const std::string& text);

    // ---- Switches of the whole process ----

    // For a child process. There is no way back; with both, Tcl is written. The lower libraries' own lines, such as
    // those of the allocation hooks, take the same form.
    static void set_ipc_mode();
    static bool get_ipc_mode() { return m_ipc_mode; }
    static void set_ipc_json_mode();
    static bool get_ipc_json_mode() { return m_ipc_json_mode; }

    // Once a message has been shown without colours, they stay off.
    static void set_no_color_mode(bool on) { m_no_color_mode = on; }
    static bool get_no_color_mode() { return m_no_color_mode; }

    // Read by the displays that can show message boxes.
    static void set_no_msg_box(bool on) { m_no_msg_box = on; }
    static bool is_no_msg_box() { return m_no_msg_box; }

    // Unless buffered, output is flushed after each message. At first it is buffered when it is not a terminal.
    static void set_buffer_stdout(bool on) { m_buffer_stdout = on; }
    static bool buffer_stdout() { return m_buffer_stdout; }

private:
    void show_on_console(MSG_POST* msg, unsigned depth, uint16_t color);

    static std::atomic<bool> m_ipc_mode;
    static std::atomic<bool> m_ipc_json_mode;
    static std::atomic<bool> m_no_color_mode;
    static std::atomic<bool> m_no_msg_box;
    static std::atomic<bool> m_buffer_stdout;

    std::shared_ptr<MSG_DISPLAY_DB> m_html;
};
