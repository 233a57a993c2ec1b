#pragma once

#include <memory>

#include "trelk/nuk/msg/msg_export.h"

template <class T>
class BRENVOX_NO_DESTRUCTOR;

// Keeps the crash report of the process: a JSON object with facts about the machine, the build and the last internal
// error. Its file is "cr_ie_info.json" in the project directory, or else the current one. Failures to write it are
// ignored.
//
// The switches may be used from any thread. The rest takes no lock: it belongs to the main thread, and to the thread
// that reports an internal error.
class MSG_EXPORT MSG_CRASH_REPORT_MANAGER {
public:
    // The one manager of the process, which is never destroyed.
    static MSG_CRASH_REPORT_MANAGER* get_crash_report_manager();
    ~MSG_CRASH_REPORT_MANAGER();

    // Starts the report afresh with the facts of this process.
    void initialize_crash_report();

    // Takes the report and its facts from the file, which a child process may have left. Returns false and changes
    // nothing when the file is missing, malformed or lacks a fact.
    bool build_json_object_from_crash_report();

    // Adds the error to the report and writes the file, if both generation and the crash reporter are on.
    void write_internal_error_json_file(const char* error_message, const char* source_file, const char* line,
                                        const char* stack_trace, const char* sub_system);

    // Null is ignored. Writes no file.
    void set_crash_comment(const char* comment);

    // Writes the file with the comment, whatever the switches say, and starts afresh.
    void update_comment_and_send_crash_report(const char* comment);

    // Deletes the file and starts afresh.
    void remove_crash_report();

    // Does nothing: reports are left in their file for other programs to pick up.
    void search_and_send_crash_report();

    // The three switches start off.
    void set_crash_report_generation(bool generate);
    // Turns generation on unless the user preference SEND_CRASH_REPORT is off; never turns it off.
    void set_crash_report_flags();
    void enable_crash_reporter(bool enable);
    bool crash_reporter_is_enabled() const;
    // Whether the internal error now being shown is a child process's.
    void set_crash_from_ipc(bool from_ipc);
    bool get_crash_from_ipc() const;

    // The facts: empty at first, at most 10000 characters each. The pointers never change, and reading allocates
    // nothing.
    const char* get_platform() const;
    const char* get_os_name() const;
    const char* get_os_version() const;
    const char* get_executable() const;
    const char* get_brenvox_bits() const;
    const char* get_brenvox_version() const;
    const char* get_brenvox_build() const;
    const char* get_brenvox_edition() const;

private:
    struct STATE;

    friend class BRENVOX_NO_DESTRUCTOR<MSG_CRASH_REPORT_MANAGER>;
    MSG_CRASH_REPORT_MANAGER();

    std::unique_ptr<STATE> m_state;
};

MSG_EXPORT bool msg_crash_reporter_is_enabled();
