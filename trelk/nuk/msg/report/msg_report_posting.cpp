// The road of a posted message through its report.
#include <algorithm>

#include "trelk/nuk/cfg_ini/cfg_ini_reader.h"
#include "trelk/nuk/msg/database/msg_sqlite_display.h"
#include "trelk/nuk/msg/internal/msg_check.h"
#include "trelk/nuk/msg/message/msg_null.h"
#include "trelk/nuk/msg/message/msg_post.h"
#include "trelk/nuk/msg/report/msg_report.h"
#include "trelk/nuk/msg/report/msg_report_file.h"
#include "trelk/nuk/msg/rules/msg_error_promotion_index.h"
#include "trelk/nuk/tst/tst_main.h"
#include "trelk/nuk/ytcl/interpreter/ytcl_queue.h"

namespace {

// The severity level of the info that announces the running module.
constexpr int MODULE_MARKER_LEVEL = 4;

bool names_a_module(FSTR_EXECUTABLE_ENUM module) {
    return module > 0 && module < FSTR_EXECUTABLE_MAX;
}

void send_to_socket(const MSG_POST& msg) {
    std::string form;
    msg.to_tcl_string(form);
    ytcl_post(("puts $_z_cli_msg_sock " + form).c_str());
}

}  // namespace

bool MSG_REPORT::post(MSG_POST* msg) {
    MSG_CHECK(msg != NULL);
    update_module(msg);
    const bool newly_suppressed = decide_suppression(msg);
    const bool shown = !msg->get_suppress();
    promote(msg);
    stamp_source(msg);

    if (tst_is_regtest_mode()) {
        log_to_tst(msg);
    }
    if (m_use_message_database) {
        post_sqlite_display(msg, newly_suppressed);
        m_display->post_display(msg, 0);
        log_to_file(msg, 0);
    } else if (log_to_file(msg, 0)) {
        m_display->post_display(msg, 0);
    }
    if (m_eda_socket_enabled && !msg->get_suppress()) {
        send_to_socket(*msg);
    }
    return shown;
}

// ---- The running module ----

void MSG_REPORT::update_module(MSG_POST* message) {
    MSG_CHECK(message != NULL);
    if (message->get_type() == MSG_TYPE_INFO && message->get_severity_level() == MODULE_MARKER_LEVEL) {
        m_module = get_module_from_msg_arg_text(message->get_msg_arg_text());
    }
}

FSTR_EXECUTABLE_ENUM MSG_REPORT::get_module_from_msg_arg_text(const std::string& text) const {
    const auto is_named = [&text](FSTR_EXECUTABLE_ENUM module) {
        return names_a_module(module) && text.find(fstr_get_app_name(module)) != std::string::npos;
    };
    const auto end = fstr_end_const_iter_for_fstr_executable_enum();
    const auto found = std::find_if(fstr_begin_const_iter_for_fstr_executable_enum(), end, is_named);
    return found != end ? *found : FSTR_EXECUTABLE_NONE;
}

bool MSG_REPORT::module_is_valid() const {
    return names_a_module(m_module);
}

void MSG_REPORT::stamp_source(MSG_POST* msg) const {
    // Read once: another thread's marker may reset it.
    if (const FSTR_EXECUTABLE_ENUM module = m_module; names_a_module(module)) {
        msg->set_source(fstr_get_app_name(module));
    }
}

// ---- Suppression and promotion ----

bool MSG_REPORT::message_is_filtered(MSG_POST* message) const {
    MSG_CHECK(message != NULL);
    static const bool show_extra_info = cfg_is_on("msg_show_extra_info_messages");
    return !show_extra_info && message->get_real_type() == MSG_TYPE_EXTRA_INFO;
}

// Returns whether it was a rule that set the message's suppress bit.
bool MSG_REPORT::decide_suppression(MSG_POST* msg) {
    if (message_is_filtered(msg) || !is_msg_enabled(msg)) {
        msg->set_suppress(true);
        return false;
    }
    const bool was_suppressed = msg->get_suppress();
    handle_suppression_and_flagging(msg);
    return !was_suppressed && msg->get_suppress();
}

void MSG_REPORT::promote(MSG_POST* msg) {
    if (m_promote_critical_to_error) {
        msg->promote_critical_warnings_to_errors();
        return;
    }
    const MSG_POST_TYPE type = msg->get_real_type();
    const bool is_warning = type == MSG_TYPE_WARNING || type == MSG_TYPE_CRITICAL_WARNING;
    if (is_warning && !msg->get_suppress() &&
        MSG_ERROR_PROMOTION_INDEX::get_index()->is_promoted_to_error(msg->get_id())) {
        msg->promote_warnings_to_errors();
    }
}

// ---- Outputs ----

void MSG_REPORT::log_to_tst(MSG_POST* msg) {
    if (msg->get_suppress() || msg_is_null(msg)) {
        return;
    }
    for (MSG_POST* sub_msg : msg->sub_messages()) {
        log_to_tst(sub_msg);
    }
    if (!msg->get_help_id().empty()) {
        const std::string value =
            "ARGSTART " + msg->get_msg_arg_text() + " ARGEND \"" + msg->get_prefix_text() + msg->get_msg_text() + '"';
        const THR_SCOPED_MUTEX lock(m_mutex);
        tst_post_message(msg->get_help_id(), value);
    }
}

void MSG_REPORT::post_sqlite_display(MSG_POST* msg, bool newly_suppressed) {
    if (!m_sqlite_display) {
        return;
    }
    if (!newly_suppressed) {
        m_sqlite_display->post_display(msg, 0);
        return;
    }
    MSG_CHECK(msg);
    // Only the copy that the writer queues keeps the mark.
    const MSG_SUPPRESS_TYPE type = msg->get_suppress_type();
    msg->set_suppress_type(MSG_SUPPRESS_NEWLY);
    m_sqlite_display->post_display(msg, 0);
    msg->set_suppress_type(type);
}

bool MSG_REPORT::writes_text_file() const {
    if (!m_report_file) {
        return false;
    }
    const std::string& name = m_report_file->get_file_name();
    return !m_use_message_database || !(name.ends_with(".zmsg") || name.ends_with(".zmsgdb"));
}

// Counts the whole tree, but writes only its root, whose form holds the rest.
bool MSG_REPORT::log_to_file(MSG_POST* msg, unsigned depth) {
    const bool shown = !msg->get_suppress() && !msg_is_null(msg);
    {
        const THR_SCOPED_MUTEX lock(m_mutex);
        if (shown) {
            count_message(msg->get_real_type());
        }
        if (depth == 0 && writes_text_file()) {
            m_report_file->write_message(msg);
        }
    }
    if (shown) {
        for (MSG_POST* sub_msg : msg->sub_messages()) {
            log_to_file(sub_msg, depth + 1);
        }
    }
    return true;
}
