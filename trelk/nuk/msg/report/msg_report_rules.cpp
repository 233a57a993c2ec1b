// How a report reads and applies its suppression and flagging rules.
#include <ranges>
#include <utility>

#include "trelk/nuk/msg/internal/msg_check.h"
#include "trelk/nuk/msg/message/msg_post.h"
#include "trelk/nuk/msg/report/internal/msg_rule_file_name.h"
#include "trelk/nuk/msg/report/msg_report.h"
#include "trelk/nuk/msg/report/msg_report_file.h"
#include "trelk/nuk/msg/rules/msg_new_suppression.h"
#include "trelk/nuk/msg/rules/msg_suppressor.h"

void MSG_REPORT::handle_suppression_and_flagging(MSG_POST* message) {
    MSG_CHECK(message != NULL);
    read_suppression_and_flagging_rules();
    if (m_use_new_suppression_manager) {
        handle_new_suppression(message);
    } else {
        handle_old_suppression(message);
    }
    handle_flagging(message);
}

void MSG_REPORT::handle_new_suppression(MSG_POST* message) {
    if (!m_new_suppression_rules->empty()) {
        MSG_SUPPRESSOR_BY_RULES(m_new_suppression_rules.get()).handle_suppression(message);
    }
}

void MSG_REPORT::handle_old_suppression(MSG_POST* message) {
    if (!m_has_suppression_rules || message->get_suppress() || !message->suppressible()) {
        return;
    }
    if (const auto rule = m_suppression_rules.find(message->get_help_id()); rule != m_suppression_rules.end()) {
        rule->second.suppress_msg(message, false);
    }
}

void MSG_REPORT::handle_flagging(MSG_POST* message) {
    if (!m_has_flag_rules) {
        return;
    }
    if (const auto rule = m_flag_rules.find(message->get_help_id()); rule != m_flag_rules.end()) {
        rule->second.flag_msg(message);
    }
}

void MSG_REPORT::read_suppression_and_flagging_rules() {
    if (m_rules_ready || !m_report_file) {
        return;
    }
    // Reading a file pauses the database. A thread that holds such a pause may post and wait here for the rules, so
    // the pause comes before their mutex.
    const auto pause = msg_get_default_report()->flush_writes_and_pause();
    const THR_SCOPED_MUTEX lock(m_rules_mutex);
    // Already cleared when another thread was faster, or when the reading itself posts a message.
    if (!std::exchange(m_rules_unread, false)) {
        return;
    }

    const std::string stem = FIO_PATH(FIO_PATH(m_report_file->get_file_name()).base()).base();
    const std::string suppression_file = msg_rule_file_name(stem, FIO_EXTENSION_SRF);
    if (m_use_new_suppression_manager) {
        get_new_rules_from_file(suppression_file);
        m_has_suppression_rules = !m_new_suppression_rules->empty();
    } else {
        get_rules_from_file(suppression_file, &m_suppression_rules);
        m_has_suppression_rules = !m_suppression_rules.empty();
    }
    get_rules_from_file(msg_rule_file_name(stem, FIO_EXTENSION_FRF), &m_flag_rules);
    m_has_flag_rules = !m_flag_rules.empty();
    m_rules_ready = true;
}

void MSG_REPORT::get_rules_from_file(const std::string& file_name, RULE_MAP* rules) {
    MSG_CHECK_TEXT(rules != nullptr, "no coll parameter");
    MSG_REPORT_FILE file(file_name);
    if (!file.read_messages()) {
        return;
    }
    for (MSG_POST* example : std::ranges::subrange(file.begin_messages(), file.end_messages())) {
        if (const auto [rule, is_new] = rules->try_emplace(example->get_help_id(), example); !is_new) {
            rule->second.add_rule(example);
        }
    }
}

void MSG_REPORT::get_new_rules_from_file(const std::string& file_name) {
    MSG_NEW_RULE_READER_FROM_SRF(file_name).get_rules(*m_new_suppression_rules);
}
