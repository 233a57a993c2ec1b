#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "trelk/nuk/ipc/internal/ipc_tcl_nesting.h"

class MSG_REPORT;

// Gathers a child's lines into Tcl commands and queues those that this process knows for the main thread. A command
// is complete where Tcl says so at the end of a line. One that passes a million bytes while still incomplete at a line
// end is followed to its end without being kept, and then dropped; the pieces of one long line are kept, up to the
// longest script that Tcl can take, since the line's end may complete the command; but once the command passes a
// million bytes, where its first word is known to name no command of this process, it is followed to its end unkept.
class IPC_TCL_READER {
public:
    // Messages and internal errors for the child's default report go to this one; null undoes it.
    void bind_report(MSG_REPORT* report);

    // Takes a line without its line end. With `ends_line` false it is a piece of a longer line whose rest follows,
    // so that no line end lies between the two.
    void take_line(const std::string& line, bool ends_line = true);

private:
    void begin_command(const std::string& line);
    void skip_line(const std::string& line, std::string_view separator, bool ends_line);
    bool is_complete() const;
    std::string command_word() const;
    // Whether this process has a command of that name; nothing when this thread cannot ask the interpreter.
    std::optional<bool> is_known(const std::string& word);
    bool is_stray();
    void post_command();
    void reset();

    std::string m_report_text;
    std::string m_command;
    IPC_TCL_NESTING m_nesting;
    size_t m_dropped_size = 0;    // of a command too long to keep, while its end has not come
    bool m_line_goes_on = false;  // the last text taken was a piece of a line
    std::map<std::string, bool> m_known_words;
};
