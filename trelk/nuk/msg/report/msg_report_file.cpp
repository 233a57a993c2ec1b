#include "trelk/nuk/msg/report/msg_report_file.h"

#include <tcl.h>

#include <algorithm>
#include <mutex>
#include <vector>

#include "trelk/h/gen_format_guard.h"
#include "trelk/h/vystra_fstream.h"
#include "trelk/nuk/cfg_ini/cfg_ini_reader.h"
#include "trelk/nuk/cfg_ini/cfg_ini_switches.h"
#include "trelk/nuk/fio/fio_file_system.h"
#include "trelk/nuk/gen/text/gen_cstring.h"
#include "trelk/nuk/msg/database/internal/msg_sqlite_registry.h"
#include "trelk/nuk/msg/database/msg_sqlite_display.h"
#include "trelk/nuk/msg/display/msg_display.h"
#include "trelk/nuk/msg/forms/msg_tcl_form.h"
#include "trelk/nuk/msg/message/msg_post.h"
#include "trelk/nuk/msg/report/internal/msg_rule_file_name.h"
#include "trelk/nuk/msg/report/msg_report.h"
#include "trelk/nuk/msg/rules/msg_new_suppression.h"
#include "trelk/nuk/msg/rules/msg_suppressor.h"
#include "trelk/nuk/osi/osi_sys.h"
#include "trelk/nuk/ytcl/interpreter/ytcl_interpreter.h"

namespace {

constexpr size_t BUFFER_SIZE = 32768;
constexpr std::string_view TEXT_SUFFIX = ".zmsg";
constexpr std::string_view DATABASE_SUFFIX = ".zmsgdb";

// In any letter case.
bool has_suffix(const std::string& name, std::string_view suffix) {
    return name.size() >= suffix.size() &&
           gen_strnicmp(name.c_str() + name.size() - suffix.size(), suffix.data(), suffix.size()) == 0;
}

std::string escape_line_feeds(std::string text) {
    if (text.find('\n') == std::string::npos) {
        return text;
    }
    std::string line;
    for (const char& c : text) {
        line += c == '\n' ? std::string_view("\\n") : std::string_view(&c, 1);
    }
    return line;
}

// Turns lines into messages. It borrows the process interpreter, leaving its result as it was, or makes one of its own
// on a thread that has none.
class LINE_PARSER {
public:
    LINE_PARSER() : m_interp(ytcl_get_interpreter()) {
        if (m_interp != nullptr && Tcl_InterpDeleted(m_interp) == 0) {
            m_borrowed_state = Tcl_SaveInterpState(m_interp, TCL_OK);
        } else {
            m_interp = ytcl_create_interpreter();
        }
    }

    ~LINE_PARSER() {
        if (m_borrowed_state != nullptr) {
            Tcl_RestoreInterpState(m_interp, m_borrowed_state);
        } else {
            ytcl_destroy_interpreter(m_interp);
        }
    }

    LINE_PARSER(const LINE_PARSER&) = delete;
    LINE_PARSER& operator=(const LINE_PARSER&) = delete;

    // Null unless the line is exactly one form.
    std::unique_ptr<MSG_POST> parse(const std::string& line) const {
        int count = 0;
        const char** elements = nullptr;
        if (Tcl_SplitList(nullptr, line.c_str(), &count, &elements) != TCL_OK) {
            return nullptr;
        }
        const std::unique_ptr<char, decltype(&Tcl_Free)> owner(reinterpret_cast<char*>(elements), Tcl_Free);
        return count == 1 ? msg_read_tcl_form(m_interp, elements[0]) : nullptr;
    }

private:
    Tcl_Interp* m_interp;
    Tcl_InterpState m_borrowed_state = nullptr;
};

// Those of "top.srf" for "top.map.zmsg", and none for "top.zmsg".
MSG_NEW_SUPPRESSION_RULE_COLLECTION read_project_rules(const std::string& file_name) {
    MSG_NEW_SUPPRESSION_RULE_COLLECTION rules;
    const std::string base = FIO_PATH(file_name).base();
    if (const size_t dot = base.find('.'); dot != std::string::npos) {
        MSG_NEW_RULE_READER_FROM_SRF(msg_rule_file_name(base.substr(0, dot), FIO_EXTENSION_SRF)).get_rules(rules);
    }
    return rules;
}

// A functor is free to post, so it is not called with the file locked.
std::unique_lock<THR_MUTEX_OBJ> lock_without(const MSG_POST_FUNCTOR* functor, THR_MUTEX_OBJ& mutex) {
    return functor == nullptr ? std::unique_lock(mutex) : std::unique_lock<THR_MUTEX_OBJ>();
}

}  // namespace

MSG_REPORT_FILE::MSG_REPORT_FILE(const std::string& file_name) : m_file_name(file_name) {}

MSG_REPORT_FILE::~MSG_REPORT_FILE() {
    close_stream_if_open();
    tell_what_was_not_stored();
    clear_msg_list();
}

void MSG_REPORT_FILE::set_file_name(const std::string& file_name) {
    if (file_name != m_file_name) {
        close_stream_if_open();
        m_file_name = file_name;
    }
}

bool MSG_REPORT_FILE::reset_message_file() {
    close_stream_if_open();
    FIO_FILE_SYSTEM::remove_if_exists(m_file_name);
    return !FIO_FILE_SYSTEM::exists(m_file_name);
}

// ---- Writing ----

bool MSG_REPORT_FILE::write_message(MSG_POST* msg) {
    std::string form;
    msg->to_tcl_string(form);
    return write_line(std::move(form));
}

bool MSG_REPORT_FILE::write_message(const char* text) {
    return write_line(text);
}

bool MSG_REPORT_FILE::write_line(std::string line) {
    static const bool close_after_each_line = cfg_is_on("DONT_CACHE_MSG_FILE");
    line = escape_line_feeds(std::move(line));
    line += '\n';

    const THR_SCOPED_MUTEX lock(m_mutex);
    if (!m_stream && !open_stream()) {
        note_failure(1);
        return false;
    }
    const bool failed_before = std::ferror(m_stream.get()) != 0;
    std::fwrite(line.data(), 1, line.size(), m_stream.get());
    ++m_buffered;
    bool written = std::ferror(m_stream.get()) == 0;
    if (close_after_each_line) {
        written = std::fclose(m_stream.release()) == 0 && written;
    }
    if (!written) {
        // The buffer that could not be written out held the lines since the last write-out; a stream that had failed
        // before lost only this one.
        note_failure(failed_before ? 1 : m_buffered);
    } else if (close_after_each_line) {
        m_buffered = 0;
    }
    return written;
}

// A C stream, because exit() flushes those even when their owner, like the basic report, is never destroyed.
bool MSG_REPORT_FILE::open_stream() {
    m_stream.reset(osi_fopen(m_file_name.c_str(), "aN"));
    if (!m_stream) {
        return false;
    }
    if (!m_buffer) {
        m_buffer = std::make_unique<char[]>(BUFFER_SIZE);
    }
    std::setvbuf(m_stream.get(), m_buffer.get(), _IOFBF, BUFFER_SIZE);
    m_buffered = 0;
    return true;
}

void MSG_REPORT_FILE::note_failure(uint64_t lines) {
    const bool first = m_lost == 0;
    m_lost += lines;
    m_buffered = 0;
    if (first) {
        tell(true);
    }
}

void MSG_REPORT_FILE::flush() {
    const THR_SCOPED_MUTEX lock(m_mutex);
    if (m_stream) {
        if (std::fflush(m_stream.get()) != 0 && std::ferror(m_stream.get()) != 0 && m_buffered != 0) {
            note_failure(m_buffered);
        }
        m_buffered = 0;
    }
}

void MSG_REPORT_FILE::close_stream() {
    if (m_stream && std::fclose(m_stream.release()) != 0 && m_buffered != 0) {
        note_failure(m_buffered);
    }
    m_buffered = 0;
    m_buffer.reset();
}

void MSG_REPORT_FILE::close_stream_if_open() {
    const THR_SCOPED_MUTEX lock(m_mutex);
    close_stream();
}

void MSG_REPORT_FILE::tell_what_was_not_stored() {
    const THR_SCOPED_MUTEX lock(m_mutex);
    tell(false);
}

// On the console, as the message database tells of its own failures.
void MSG_REPORT_FILE::tell(bool first) {
    if (m_lost == 0 || (!first && m_lost == m_told_lost)) {
        return;
    }
    m_told_lost = m_lost;
    const auto count = static_cast<unsigned long long>(m_lost);
    MSG_W warning;
    warning.set_msg_text(
        (first ? gen_format_guard("The message file %s cannot be written; messages not stored so far: %llu.",
                                  m_file_name.c_str(), count)
               : gen_format_guard("The message file %s cannot be written; messages not stored: %llu.",
                                  m_file_name.c_str(), count))
            .c_str());
    MSG_DISPLAY console;
    console.post_display(&warning, 0);
}

// ---- Reading ----

bool MSG_REPORT_FILE::read_messages(MSG_POST_FUNCTOR* functor) {
    static const bool database_in_use = cfg_is_on(CFG_INI_MSG_SQLITE);
    flush();
    const auto pause = msg_get_default_report()->flush_writes_and_pause();
    if (database_in_use && (has_suffix(m_file_name, TEXT_SUFFIX) || has_suffix(m_file_name, DATABASE_SUFFIX))) {
        return read_messages_from_database(functor);
    }
    return read_text_file(functor);
}

bool MSG_REPORT_FILE::read_text_file(MSG_POST_FUNCTOR* functor) {
    if (!FIO_FILE_SYSTEM::exists(m_file_name)) {
        return false;
    }
    const LINE_PARSER parser;
    const auto lock = lock_without(functor, m_mutex);
    clear_msg_list();

    std::vector<char> buffer(BUFFER_SIZE);
    std::vystra_ifstream stream;
    stream.rdbuf()->pubsetbuf(buffer.data(), BUFFER_SIZE);
    stream.open(m_file_name);
    for (std::string line; std::getline(stream, line);) {
        if (auto msg = parser.parse(line)) {
            deliver(std::move(msg), functor);
        }
    }
    return stream.eof() && !stream.bad();
}

bool MSG_REPORT_FILE::read_messages_from_database(MSG_POST_FUNCTOR* functor) {
    std::string database = m_file_name;
    if (has_suffix(database, TEXT_SUFFIX)) {
        database.replace(database.size() - TEXT_SUFFIX.size(), TEXT_SUFFIX.size(), DATABASE_SUFFIX);
    }
    // Where this process's report had to write a file of its own, its messages are there.
    database = msg_sqlite_file_written_for(database);
    if (!FIO_FILE_SYSTEM::exists(database)) {
        return false;
    }
    clear_msg_list();
    std::vector<std::vector<std::string>> rows;
    if (MSG_SQLITE_DISPLAY::get_all_messages_from_db_file(database, rows) != 0) {
        return false;
    }

    const LINE_PARSER parser;
    const auto lock = lock_without(functor, m_mutex);
    const auto rules = functor != nullptr ? read_project_rules(m_file_name) : MSG_NEW_SUPPRESSION_RULE_COLLECTION();
    MSG_SUPPRESSOR_BY_RULES suppressor(&rules);
    for (const std::vector<std::string>& row : rows) {
        for (const std::string& form : row) {
            if (auto msg = parser.parse(form)) {
                suppressor.handle_suppression(msg.get());
                deliver(std::move(msg), functor);
            }
        }
    }
    return true;
}

void MSG_REPORT_FILE::deliver(std::unique_ptr<MSG_POST> msg, MSG_POST_FUNCTOR* functor) {
    if (functor != nullptr) {
        (*functor)(msg.get());
    } else {
        m_messages.push_back(msg.release());
    }
}

void MSG_REPORT_FILE::clear_msg_list() {
    const THR_SCOPED_MUTEX lock(m_mutex);
    std::ranges::for_each(m_messages, std::default_delete<MSG_POST>());
    m_messages.clear();
}
