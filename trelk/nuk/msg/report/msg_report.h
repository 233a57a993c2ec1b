// The sink of posted messages, and the process's default one.
#pragma once

#include <atomic>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "trelk/nuk/fstr/fstr_executable.h"
#include "trelk/nuk/msg/display/msg_display.h"
#include "trelk/nuk/msg/message/msg_types.h"
#include "trelk/nuk/msg/msg_export.h"
#include "trelk/nuk/msg/report/msg_report_db_write_pause.h"
#include "trelk/nuk/msg/report/msg_report_observer.h"
#include "trelk/nuk/msg/rules/msg_suppress_rule.h"
#include "trelk/nuk/thr/thr_mutex.h"

class FIO_PATH;
class MSG_BASE;
class MSG_NEW_SUPPRESSION_RULE_COLLECTION;
class MSG_POST;
class MSG_PROMPT;
class MSG_REPORT_FILE;
class MSG_SQLITE_DISPLAY;

// Decides whether a message is shown, flags, promotes and counts it, and hands it to the regression-test log, the
// message database, the display and the message file.
//
//     MSG_REPORT* report = msg_get_default_report();
//     report->set_report_file(FIO_PATH("top.map.zmsg"));  // also brings in the rule files top.srf and top.frf
//     report->disable_msg_id(114001);
//
// Any number of threads may post, prompt, flush and read the counts. Everything else sets the report up, and is done
// while no other thread uses it.
class MSG_EXPORT MSG_REPORT {
public:
    // The display is not owned; null stands for the console.
    explicit MSG_REPORT(MSG_DISPLAY* display = nullptr);
    MSG_REPORT(const MSG_REPORT&) = delete;
    MSG_REPORT& operator=(const MSG_REPORT&) = delete;

    // Tells the observers and writes what is still pending. A default report hands that role to the basic report.
    virtual ~MSG_REPORT();

    // Returns false when the message was suppressed. Such a message is not counted, but still reaches the display, the
    // file and the database, with its suppress bit set. The caller keeps the message, which may have been changed.
    virtual bool post(MSG_POST* msg);

    // The display's answer, a MSG_PROMPT::MSG_VALUE, or 0 when the prompt's id is disabled.
    virtual int prompt(MSG_PROMPT* prompt);

    // Shows the text of an internal error. It does not end the process.
    virtual void internal_error(const std::string& text);

    // The display is not owned; null stands for the console. The getter never returns null.
    virtual void set_display(MSG_DISPLAY* display);
    virtual MSG_DISPLAY* get_display();

    // Null when there is none.
    virtual MSG_REPORT_FILE* get_report_file();

    // The reports whose databases receive what is posted here: for a plain report, itself alone.
    virtual std::vector<MSG_REPORT*> get_reports();

    // Starts a fresh message file, deleting an existing one; when that fails the report has none. With the INI switch
    // "msg_sqlite" on, messages go to a database of the same name with the extension "zmsgdb". Zeroes the counts of
    // extra infos and critical warnings.
    virtual void set_report_file(const FIO_PATH& path);

    // Takes over the object. The one held so far is not destroyed: it passes to the caller (see get_report_file).
    virtual void set_report_file(MSG_REPORT_FILE* file);

    // A hint to displays that can filter; the report itself does not act on it. On at first.
    virtual void set_allow_filtering(bool allow);
    virtual bool get_allow_filtering() const;

    // A disabled id silences messages of every type, and prompts. The id 0 is always enabled.
    virtual void disable_msg_id(unsigned id);
    virtual bool enable_msg_id(unsigned id);  // false when it was not disabled
    virtual bool is_msg_enabled(MSG_BASE* msg);

    // Counts of the messages and sub-messages shown, by real type. Warnings include the critical ones, so setting the
    // count of those moves both. Debug messages are not counted.
    virtual void get_message_count(MSG_POST_TYPE type, int* count);
    virtual void set_message_count(MSG_POST_TYPE type, int count);
    virtual void set_count_errors(bool count_errors);

    // Writes the database's queue and holds its writer still. Null when the report has no database.
    virtual std::unique_ptr<MSG_REPORT_DB_WRITE_PAUSE> flush_writes_and_pause();

    // The step of post that queues the message for the database, if there is one.
    virtual void post_sqlite_display(MSG_POST* msg, bool newly_suppressed);

    // Writes the database's queue now.
    void flush_message_queue();

    // For the end of a program: stops the database's writer thread, and writes out its queue, the message file and the
    // display's HTML lines.
    void flush_all();

    // Whether message prefixes show the message's id and the id of its source.
    bool is_msg_id_reporting_enabled() const { return m_show_msg_ids; }
    void show_msg_ids(bool show) { m_show_msg_ids = show; }
    bool is_source_id_reporting_enabled() const { return m_show_source_ids; }
    void show_msg_source_ids(bool show) { m_show_source_ids = show; }

    // The observer, which is not owned, is told when this report is destroyed.
    void attach(MSG_REPORT_OBSERVER_IFACE* observer);

    // From now on every report also sends what it shows to the Tcl channel named in the variable _z_cli_msg_sock.
    static void enable_eda_socket();

protected:
    using RULE_MAP = std::map<std::string, MSG_SUPPRESS_RULE>;  // by help id

    bool message_is_filtered(MSG_POST* message) const;

    // An info of severity level 4 announces the running module, which becomes the source of later messages.
    void update_module(MSG_POST* message);
    FSTR_EXECUTABLE_ENUM get_module_from_msg_arg_text(const std::string& text) const;
    bool module_is_valid() const;

    void handle_suppression_and_flagging(MSG_POST* message);
    void handle_old_suppression(MSG_POST* message);
    void handle_new_suppression(MSG_POST* message);
    void handle_flagging(MSG_POST* message);

private:
    bool decide_suppression(MSG_POST* msg);
    void promote(MSG_POST* msg);
    void stamp_source(MSG_POST* msg) const;
    bool log_to_file(MSG_POST* msg, unsigned depth);
    void log_to_tst(MSG_POST* msg);
    void count_message(MSG_POST_TYPE type) BRENVOX_REQUIRES(m_mutex);
    int* counter_of(MSG_POST_TYPE type) BRENVOX_REQUIRES(m_mutex);
    bool writes_text_file() const;

    void read_suppression_and_flagging_rules();
    void get_rules_from_file(const std::string& file_name, RULE_MAP* rules);
    void get_new_rules_from_file(const std::string& file_name);

    static std::atomic<bool> m_eda_socket_enabled;

    MSG_DISPLAY m_console_display;
    MSG_DISPLAY* m_display;
    THR_MUTEX_OBJ m_mutex;  // the counts, and the order of file lines and regression records

    int m_num_errors BRENVOX_GUARDED_BY(m_mutex) = 0;
    int m_num_warnings BRENVOX_GUARDED_BY(m_mutex) = 0;
    int m_num_infos BRENVOX_GUARDED_BY(m_mutex) = 0;
    int m_num_extra_infos BRENVOX_GUARDED_BY(m_mutex) = 0;
    int m_num_critical_warnings BRENVOX_GUARDED_BY(m_mutex) = 0;

    bool m_count_errors = true;
    bool m_allow_filtering = true;
    bool m_promote_critical_to_error = false;
    bool m_show_msg_ids = true;
    bool m_show_source_ids = false;
    bool m_use_message_database = false;
    std::atomic<FSTR_EXECUTABLE_ENUM> m_module = FSTR_EXECUTABLE_NONE;

    std::unique_ptr<MSG_SQLITE_DISPLAY> m_sqlite_display;
    std::unique_ptr<MSG_REPORT_FILE> m_report_file;
    std::set<unsigned> m_disabled_ids;

    // The rules are written once, under m_rules_mutex, and only read after m_rules_ready has been set.
    THR_MUTEX_OBJ m_rules_mutex;
    bool m_rules_unread BRENVOX_GUARDED_BY(m_rules_mutex) = true;
    std::atomic<bool> m_rules_ready = false;
    bool m_use_new_suppression_manager;
    bool m_has_suppression_rules = false;
    bool m_has_flag_rules = false;
    std::unique_ptr<MSG_NEW_SUPPRESSION_RULE_COLLECTION> m_new_suppression_rules;
    RULE_MAP m_suppression_rules;
    RULE_MAP m_flag_rules;

    KTL::CALLBACK_MANAGER<MSG_REPORT_OBSERVER_IFACE> m_observers;
};

// A console report that is created on first use and never destroyed.
MSG_EXPORT MSG_REPORT* msg_get_basic_report();

// Receives every message that is bound to no report. Never null: at first it is the basic report.
MSG_EXPORT MSG_REPORT* msg_get_default_report();

// The report is not owned. Null goes back to the basic report and returns false. Call it while no other thread posts.
MSG_EXPORT bool msg_set_default_report(MSG_REPORT* report);
