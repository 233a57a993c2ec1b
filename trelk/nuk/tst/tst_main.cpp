#include "trelk/nuk/tst/tst_main.h"

#include <fmt/core.h>

#include <atomic>
#include <iostream>
#include <mutex>
#include <optional>
#include <set>

#include "trelk/h/brenvox_no_destructor.h"
#include "trelk/nuk/mem/mem_string.h"
#include "trelk/nuk/thr/thr_thread.h"
#include "trelk/nuk/tst/internal/tst_flags.h"
#include "trelk/nuk/tst/tst_template.h"
#include "trelk/nuk/ytcl/interpreter/ytcl_queue.h"
#include "trelk/nuk/ytcl/text/ytcl_text.h"

namespace {

constexpr uint32_t QUEUE_POLL_MS = 10;

constinit std::atomic<bool> g_regtest_mode = false;
constinit std::atomic<bool> g_ipc_mode = false;
constinit std::atomic<bool> g_ipc_json_mode = false;
constinit std::atomic<bool> g_local_results = false;
constinit std::atomic<bool> g_allow_tcl_posts = true;
constinit std::atomic<bool> g_in_tcl_post = false;
constinit std::atomic<const char*> g_rout_filename = "reg.rout";

struct SHARED_STATE {
    // Recursive, because an internal error raised under it flushes the results once more.
    std::recursive_mutex mutex;
    std::optional<TST_TEMPLATE> record;
    std::set<std::string> rout_filenames;  // all that were ever handed out
};

// Never destroyed: error reports record and flush while the process ends.
SHARED_STATE& state() {
    static BRENVOX_NO_DESTRUCTOR<SHARED_STATE> shared;
    return *shared;
}

// Runs the action on the record, under its lock. False when there is none yet.
template <class ACTION>
bool with_record(ACTION action) {
    const std::scoped_lock lock(state().mutex);
    if (state().record) {
        action(*state().record);
    }
    return state().record.has_value();
}

bool has_record() {
    return with_record([](TST_TEMPLATE&) {});
}

bool values_go_to_parent() {
    return (g_ipc_mode || g_ipc_json_mode) && !g_local_results;
}

// The parent reads line by line, so a line break in a text must not end the line.
std::string tcl_quoted(std::string text) {
    std::string quoted = "\"";
    for (const char c : ytcl_transform_string(text)) {
        if (c == '\n' || c == '\r') {
            quoted += c == '\n' ? "\\n" : "\\r";
        } else {
            quoted += c;
        }
    }
    return quoted + '"';
}

std::string tcl_line(const std::string& session, const std::string& key, const std::string& value) {
    return fmt::format("set_regtest_vars -session {} -key {} {}\n", tcl_quoted(session), tcl_quoted(key),
                       tcl_quoted(value.empty() ? " " : value));
}

std::string json_line(const std::string& session, const std::string& key, const std::string& value) {
    return fmt::format("{{\"type\": \"regtest_vars\", \"session\": {},\"key\": {},\"value\": {}}}\n",
                       stl_json_quoted(session), stl_json_quoted(key), stl_json_quoted(value));
}

// Queued commands may still set values.
void let_queued_commands_run() {
    if (thr_thread_self() == THR_THREAD_MAIN_ID) {
        ytcl_flush_queue(false, false);
        return;
    }
    while (!ytcl_is_ytcl_queue_empty()) {
        thr_msleep(QUEUE_POLL_MS);
    }
}

}  // namespace

void tst_set_regtest_mode(bool on) {
    if (on) {
        const std::scoped_lock lock(state().mutex);
        if (!state().record) {
            state().record.emplace();
        }
        state().record->read_template_file();
    }
    g_regtest_mode = on;
}

bool tst_is_regtest_mode() {
    return g_regtest_mode;
}

void tst_set_ipc_mode() {
    g_ipc_mode = true;
}

void tst_set_ipc_json_mode() {
    g_ipc_json_mode = true;
}

void tst_set_rout_filename(const char* name, bool local) {
    const std::scoped_lock lock(state().mutex);
    g_rout_filename = state().rout_filenames.emplace(name == nullptr ? "" : name).first->c_str();
    g_local_results = local;
}

const char* tst_get_rout_filename() {
    return g_rout_filename;
}

void tst_set_value(const std::string& session, const std::string& key, const std::string& value) {
    with_record([&](TST_TEMPLATE& record) {
        if (values_go_to_parent()) {
            std::cout << (g_ipc_mode ? tcl_line(session, key, value) : json_line(session, key, value)) << std::flush;
        } else {
            record.set_tst_value(session, key, value);
        }
    });
}

bool tst_get_value(const std::string& session, const std::string& key, std::string& value) {
    bool found = false;
    with_record([&](const TST_TEMPLATE& record) { found = record.get_tst_value(session, key, value); });
    return found;
}

void tst_post_message(const std::string& key, const std::string& text) {
    with_record([&](TST_TEMPLATE& record) { record.post_message(key, text); });
}

void tst_read_rout_file(const char* name) {
    with_record([name](TST_TEMPLATE& record) { record.read_rout_file(name); });
}

bool tst_flush_rout() {
    bool written = true;
    if (has_record() && !values_go_to_parent()) {
        let_queued_commands_run();
        with_record([&written](TST_TEMPLATE& record) { written = record.flush_tst_file(); });
    }
    return written;
}

void tst_set_allow_tcl_post_message(bool allow) {
    g_allow_tcl_posts = allow;
}

bool tst_get_allow_tcl_post_message() {
    return g_allow_tcl_posts;
}

void tst_set_in_tcl_post_message(bool in_progress) {
    g_in_tcl_post = in_progress;
}

bool tst_is_message_ignored() {
    return g_in_tcl_post && !g_allow_tcl_posts;
}
