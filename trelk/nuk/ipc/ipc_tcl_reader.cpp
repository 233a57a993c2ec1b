#include "trelk/nuk/ipc/internal/ipc_tcl_reader.h"

#include <tcl.h>

#include <climits>
#include <optional>
#include <utility>

#include "trelk/nuk/ipc/internal/ipc_check.h"
#include "trelk/nuk/ipc/internal/ipc_debug.h"
#include "trelk/nuk/msg/forms/msg_tcl_commands.h"
#include "trelk/nuk/ytcl/interpreter/ytcl_interpreter.h"
#include "trelk/nuk/ytcl/interpreter/ytcl_queue.h"
#include "trelk/nuk/ytcl/text/ytcl_text.h"

namespace {

constexpr size_t MAX_COMMAND_SIZE = 1'000'000;
// A line goes on in pieces, and all of it may belong to a command that its end completes; a command is kept up to
// the longest script that Tcl can take.
constexpr size_t MAX_LINE_COMMAND_SIZE = INT_MAX;
// The cache of command words keeps no longer word than this, so that the stray first words of long lines, each
// different, do not stay for the whole run.
constexpr size_t LONGEST_CACHED_WORD = 1024;
constexpr const char* PROMPT = "tcl> ";
constexpr std::string_view DEBUG_WORD = "Debug:";
constexpr size_t NOWHERE = std::string::npos;

// Where the "0" for the default report stands in a line that posts a message or an internal error; else NOWHERE.
size_t find_report_argument(std::string_view line) {
    for (const std::string_view command : {msg_tcl_post_cmd, msg_tcl_ie_cmd}) {
        if (line.starts_with(command) && line.substr(command.size()).starts_with(" 0 ")) {
            return command.size() + 1;
        }
    }
    return NOWHERE;
}

// Debug output is plain text, whatever brackets and quotes it holds.
void post_debug_text(const std::string& text) {
    ytcl_post(ytcl_make_list({std::string(DEBUG_WORD), text}).c_str());
}

void post_debug_line(const std::string& line) {
    post_debug_text(line.substr(DEBUG_WORD.size() + (line[DEBUG_WORD.size()] == ' ' ? 1 : 0)));
}

// For a thread that cannot ask the interpreter: the main thread asks when the command's turn comes.
std::string only_if_known(const std::string& word, const std::string& command) {
    return ytcl_make_list(
        {"if", '[' + ytcl_make_list({"namespace", "which", "-command", "::" + word}) + "] ne {}", command});
}

void complain_of_stray_output(const std::string& word, const std::string& command) {
    ipc_debug("Tcl command {%s} not found, NOT posting tcl buffer = %s", word.c_str(), command.c_str());
    ipc_debug(
        "Ooops! Someone is probably incorrectly writing directly to cout/stdout. "
        "Run the offending executable directly with --ipc_mode and debug_msg=on and look for suspect output. "
        "Never write directly to cout. Use msg to post a message instead. "
        "Here is the last bit of output: %s",
        command.c_str());
}

}  // namespace

void IPC_TCL_READER::bind_report(MSG_REPORT* report) {
    char text[YTCL_POINTER_TEXT_SIZE];
    m_report_text = report != nullptr && ytcl_ptr_to_string(text, report) == 0 ? text : "";
}

void IPC_TCL_READER::take_line(const std::string& line, bool ends_line) {
    const std::string_view separator = std::exchange(m_line_goes_on, !ends_line) ? "" : "\n";
    if (m_dropped_size != 0) {
        skip_line(line, separator, ends_line);
        return;
    }
    if (m_command.empty() && separator.empty()) {
        // Only a debug line goes on without a command: a command's first piece passes the limit of what is kept.
        post_debug_text(line);
        return;
    }
    if (m_command.empty()) {
        begin_command(line);
    } else {
        m_nesting.feed(separator);
        m_nesting.feed(line);
        (m_command += separator) += line;
    }

    if (ends_line && is_complete()) {
        post_command();
        reset();
    } else if (m_command.size() > MAX_COMMAND_SIZE &&
               (ends_line || m_command.size() > MAX_LINE_COMMAND_SIZE || is_stray())) {
        ipc_debug("Warning: IPC_COMMAND line buffer exceeded 1MB and will now reset");
        m_dropped_size = m_command.size();
        std::string().swap(m_command);
    }
}

// Whatever a line of a discarded command holds is its text: only the end of the command lets the next one begin.
void IPC_TCL_READER::skip_line(const std::string& line, std::string_view separator, bool ends_line) {
    m_nesting.feed(separator);
    m_nesting.feed(line);
    m_dropped_size += separator.size() + line.size();
    if (ends_line && !m_nesting.is_open()) {
        ipc_debug(
            "Warning: IPC_COMMAND discarded a command of %zu bytes, more than it keeps; its child's output goes on",
            m_dropped_size);
        reset();
    }
}

void IPC_TCL_READER::begin_command(const std::string& line) {
    if (line == PROMPT) {
        ytcl_post(("msg_tcl_puts " + line).c_str());
    } else if (line.starts_with(DEBUG_WORD)) {
        post_debug_line(line);
    } else {
        m_command = line;
        m_nesting.feed(line);
        if (const size_t at = find_report_argument(line); at != NOWHERE && !m_report_text.empty()) {
            m_command.replace(at, 1, m_report_text);
        }
    }
}

bool IPC_TCL_READER::is_complete() const {
    // Tcl scans from the start each time, which would be quadratic over the lines of a long message; it is asked
    // only where the script may have ended.
    return m_nesting.may_be_complete() && Tcl_CommandComplete(m_command.c_str()) == 1;
}

std::string IPC_TCL_READER::command_word() const {
    return m_command.substr(0, m_command.find(' '));
}

std::optional<bool> IPC_TCL_READER::is_known(const std::string& word) {
    Tcl_Interp* interp = ytcl_get_interpreter();
    if (interp == nullptr) {
        return std::nullopt;
    }
    if (word.size() > LONGEST_CACHED_WORD) {
        return Tcl_FindCommand(interp, word.c_str(), nullptr, TCL_GLOBAL_ONLY) != nullptr;
    }
    const auto [entry, is_new] = m_known_words.try_emplace(word);
    if (is_new) {
        entry->second = Tcl_FindCommand(interp, word.c_str(), nullptr, TCL_GLOBAL_ONLY) != nullptr;
    }
    return entry->second;
}

// A command of a long line that would not be posted when the line ends, since its first word names no command here,
// need not be kept: it is told of now and followed to its end.
bool IPC_TCL_READER::is_stray() {
    const std::string word = command_word();
    if (is_known(word) != false) {
        return false;
    }
    complain_of_stray_output(word, m_command);
    return true;
}

void IPC_TCL_READER::post_command() {
    if (m_command.empty()) {
        return;
    }
    const std::string word = command_word();
    const std::optional<bool> known = is_known(word);
    if (!known) {
        ytcl_post(only_if_known(word, m_command).c_str());
    } else if (*known) {
        ytcl_post(m_command.c_str());
    } else {
        complain_of_stray_output(word, m_command);
    }
}

void IPC_TCL_READER::reset() {
    m_command.clear();
    m_nesting = {};
    m_dropped_size = 0;
}
