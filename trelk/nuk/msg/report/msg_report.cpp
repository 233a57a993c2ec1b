// A report's life, settings and counts. Posting is in msg_report_posting.cpp, the rules in msg_report_rules.cpp.
#include "trelk/nuk/msg/report/msg_report.h"

#include <mutex>
#include <tuple>

#include "trelk/h/brenvox_no_destructor.h"
#include "trelk/nuk/cfg_ini/cfg_ini_reader.h"
#include "trelk/nuk/cfg_ini/cfg_ini_switches.h"
#include "trelk/nuk/cfg_ini/cfg_user_ini_reader.h"
#include "trelk/nuk/fio/fio_file_types.h"
#include "trelk/nuk/fio/fio_path.h"
#include "trelk/nuk/msg/database/msg_sqlite_display.h"
#include "trelk/nuk/msg/internal/msg_debug.h"
#include "trelk/nuk/msg/message/msg_prompt.h"
#include "trelk/nuk/msg/report/msg_report_file.h"
#include "trelk/nuk/msg/rules/msg_new_suppression.h"
#include "trelk/nuk/tst/tst_main.h"

namespace {

// The one event of a report's observers.
constexpr size_t DESTRUCTION_EVENT = 0;

// Null stands for the basic report.
std::atomic<MSG_REPORT*> s_default_report = nullptr;
std::atomic<MSG_REPORT*> s_basic_report = nullptr;

// The basic report has no destructor to write what it still holds when a program ends without msg_exe_fini.
const struct FLUSH_AT_UNLOAD {
    ~FLUSH_AT_UNLOAD() {
        if (MSG_REPORT* report = s_basic_report) {
            report->set_display(nullptr);  // one that the program gave it may be gone
            report->flush_all();
        }
    }
} s_flush_at_unload;

bool use_new_suppression_manager() {
    static const bool on = cfg_is_on("dalvek_use_new_suppression_manager", true);
    return on;
}

// Only what the user has chosen counts, not the key's default.
bool preference(CFG_USER_INI_ENUMS key, bool unless_chosen) {
    // The store loads itself without a lock, and reports are built on any thread.
    static std::recursive_mutex mutex;
    const std::scoped_lock lock(mutex);
    return cfg_does_ini_variable_have_value(key, false) ? cfg_user_ini_is_on(key, false) : unless_chosen;
}

}  // namespace

std::atomic<bool> MSG_REPORT::m_eda_socket_enabled = false;

MSG_REPORT::MSG_REPORT(MSG_DISPLAY* display)
    : m_display(display != nullptr ? display : &m_console_display),
      m_promote_critical_to_error(preference(PROMOTE_CRITCAL_WARNING_TO_ERROR_MESSAGE, false) ||
                                  cfg_is_on("msg_promote_critical_to_error")),
      m_show_msg_ids(preference(SHOW_MESSAGE_ID, true)),
      m_show_source_ids(preference(SHOW_MESSAGE_PARTITION_ID, false)),
      m_use_message_database(cfg_is_on(CFG_INI_MSG_SQLITE)),
      m_use_new_suppression_manager(use_new_suppression_manager()),
      m_new_suppression_rules(std::make_unique<MSG_NEW_SUPPRESSION_RULE_COLLECTION>()),
      m_observers(DESTRUCTION_EVENT + 1, false) {}

MSG_REPORT::~MSG_REPORT() {
    try {
        m_observers.notify(DESTRUCTION_EVENT, &MSG_REPORT_OBSERVER_IFACE::restore_null, this);
    } catch (...) {
        msg_debug("%s", "Caught an unknown exception during the notify in MSG_REPORT destruction.");
    }
    if (s_default_report == this) {
        s_default_report = nullptr;
    }
}

void MSG_REPORT::attach(MSG_REPORT_OBSERVER_IFACE* observer) {
    m_observers.attach(observer, DESTRUCTION_EVENT);
}

void MSG_REPORT::enable_eda_socket() {
    m_eda_socket_enabled = true;
}

std::vector<MSG_REPORT*> MSG_REPORT::get_reports() {
    return {this};
}

// ---- Display ----

void MSG_REPORT::set_display(MSG_DISPLAY* display) {
    m_display = display != nullptr ? display : &m_console_display;
}

MSG_DISPLAY* MSG_REPORT::get_display() {
    return m_display;
}

int MSG_REPORT::prompt(MSG_PROMPT* prompt) {
    return is_msg_enabled(prompt) ? m_display->prompt_display(prompt) : 0;
}

void MSG_REPORT::internal_error(const std::string& text) {
    // A child leaves the record to its parent.
    if (tst_is_regtest_mode() && !MSG_DISPLAY::get_ipc_mode() && !MSG_DISPLAY::get_ipc_json_mode()) {
        tst_set_value("General Section", "INTERNAL_ERROR", text);
    }
    m_display->internal_error_display(text);
}

// ---- Filtering ----

void MSG_REPORT::set_allow_filtering(bool allow) {
    m_allow_filtering = allow;
}

bool MSG_REPORT::get_allow_filtering() const {
    return m_allow_filtering;
}

void MSG_REPORT::disable_msg_id(unsigned id) {
    m_disabled_ids.insert(id);
}

bool MSG_REPORT::enable_msg_id(unsigned id) {
    return m_disabled_ids.erase(id) != 0;
}

bool MSG_REPORT::is_msg_enabled(MSG_BASE* msg) {
    const unsigned id = msg->get_id();
    return id == 0 || !m_disabled_ids.contains(id);
}

// ---- Counts ----

int* MSG_REPORT::counter_of(MSG_POST_TYPE type) {
    switch (type) {
        case MSG_TYPE_ERROR:
            return &m_num_errors;
        case MSG_TYPE_INFO:
            return &m_num_infos;
        case MSG_TYPE_WARNING:
            return &m_num_warnings;
        case MSG_TYPE_EXTRA_INFO:
            return &m_num_extra_infos;
        case MSG_TYPE_CRITICAL_WARNING:
            return &m_num_critical_warnings;
        default:
            return nullptr;
    }
}

void MSG_REPORT::count_message(MSG_POST_TYPE type) {
    int* counter = counter_of(type);
    if (counter == nullptr || (type == MSG_TYPE_ERROR && !m_count_errors)) {
        return;
    }
    ++*counter;
    if (type == MSG_TYPE_CRITICAL_WARNING) {
        ++m_num_warnings;
    }
}

void MSG_REPORT::get_message_count(MSG_POST_TYPE type, int* count) {
    const THR_SCOPED_MUTEX lock(m_mutex);
    const int* counter = counter_of(type);
    *count = counter != nullptr ? *counter : 0;
}

void MSG_REPORT::set_message_count(MSG_POST_TYPE type, int count) {
    const THR_SCOPED_MUTEX lock(m_mutex);
    if (type == MSG_TYPE_CRITICAL_WARNING) {
        m_num_warnings += count - m_num_critical_warnings;
    }
    if (int* counter = counter_of(type)) {
        *counter = count;
    }
}

void MSG_REPORT::set_count_errors(bool count_errors) {
    m_count_errors = count_errors;
}

// ---- Message file and database ----

MSG_REPORT_FILE* MSG_REPORT::get_report_file() {
    return m_report_file.get();
}

void MSG_REPORT::set_report_file(MSG_REPORT_FILE* file) {
    std::ignore = m_report_file.release();
    m_report_file.reset(file);
}

void MSG_REPORT::set_report_file(const FIO_PATH& path) {
    const std::string file_name = path.fullpath();
    const std::string database_name = FIO_PATH(path).extension(FIO_EXTENSION_ZMSGDB).access_fullpath();
    const bool writer_stays = m_sqlite_display && m_sqlite_display->get_given_database_file_name() == database_name;

    m_report_file.reset();
    auto file = std::make_unique<MSG_REPORT_FILE>(file_name);
    // A report file that is the database itself is not deleted: another program may be writing it, and the database
    // writer empties an earlier run's in place, which keeps its links, mode and owner.
    if ((m_use_message_database && file_name == database_name) || file->reset_message_file()) {
        m_report_file = std::move(file);
    }

    if (m_use_message_database && !writer_stays) {
        m_sqlite_display.reset();
        auto writer = std::make_unique<MSG_SQLITE_DISPLAY>();
        writer->set_database_file(database_name.c_str());
        m_sqlite_display = std::move(writer);
    }

    const THR_SCOPED_MUTEX lock(m_mutex);
    m_num_extra_infos = 0;
    m_num_critical_warnings = 0;
}

void MSG_REPORT::flush_message_queue() {
    if (m_sqlite_display) {
        m_sqlite_display->flush_message_queue();
    }
}

void MSG_REPORT::flush_all() {
    if (m_sqlite_display) {
        m_sqlite_display->stop_and_flush();
    }
    if (m_report_file) {
        m_report_file->flush();
        m_report_file->tell_what_was_not_stored();
    }
    m_display->flush_html();
    m_console_display.flush_html();
}

std::unique_ptr<MSG_REPORT_DB_WRITE_PAUSE> MSG_REPORT::flush_writes_and_pause() {
    if (!m_sqlite_display) {
        return nullptr;
    }
    flush_message_queue();
    return std::make_unique<MSG_REPORT_DB_WRITE_PAUSE_SINGLE_REPORT>(
        m_sqlite_display->lock_db_writer(MSG_SQLITE_ACQUIRE_DB_WRITE_LOCK_KEY()));
}

// ---- The process's reports ----

MSG_REPORT* msg_get_basic_report() {
    static BRENVOX_NO_DESTRUCTOR<MSG_REPORT> report;
    static MSG_REPORT* const published = s_basic_report = report.get();
    return published;
}

MSG_REPORT* msg_get_default_report() {
    MSG_REPORT* report = s_default_report;
    return report != nullptr ? report : msg_get_basic_report();
}

bool msg_set_default_report(MSG_REPORT* report) {
    s_default_report = report;
    return report != nullptr;
}
