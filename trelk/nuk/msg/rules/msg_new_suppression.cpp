#include "trelk/nuk/msg/rules/msg_new_suppression.h"

#include <algorithm>
#include <ranges>
#include <string_view>
#include <tuple>

#include "trelk/nuk/gen/text/gen_ascii.h"
#include "trelk/nuk/msg/internal/msg_check.h"
#include "trelk/nuk/msg/message/msg_post.h"
#include "trelk/nuk/msg/report/msg_report_file.h"

namespace {

// "+" is missing on purpose: stored rules use it as a repetition.
constexpr std::string_view ESCAPED_CHARACTERS = "\\{}[]|()$^?.";
constexpr const char* MATCH_ANYTHING = ".?";

std::string wildcards_to_expression(const std::string& pattern) {
    std::string expression;
    for (const char c : pattern) {
        if (c == '*') {
            expression += '.';
        } else if (ESCAPED_CHARACTERS.find(c) != std::string_view::npos) {
            expression += '\\';
        }
        expression += c;
    }
    return expression;
}

const char* boundary_beside(char c) {
    return c == '_' || gen_ascii_isalnum(c) ? "\\b" : "";
}

std::string substring_expression(const std::string& pattern) {
    if (pattern.empty()) {
        return MATCH_ANYTHING;
    }
    return boundary_beside(pattern.front()) + wildcards_to_expression(pattern) + boundary_beside(pattern.back());
}

// Matched against the whole path, not with "^" and "$", which would also match at each line feed inside it.
std::string hierarchy_expression(const std::string& pattern) {
    return pattern.empty() ? MATCH_ANYTHING : wildcards_to_expression(pattern);
}

}  // namespace

MSG_NEW_SUPPRESSION_RULE::MSG_NEW_SUPPRESSION_RULE(unsigned message_id, const std::string& substring,
                                                   const std::string& hierarchy)
    : m_message_id(message_id), m_substring(substring), m_hierarchy(hierarchy) {
    m_substring_expression.pattern(substring_expression(substring), true);
    m_hierarchy_expression.pattern(hierarchy_expression(hierarchy), true);
}

bool MSG_NEW_SUPPRESSION_RULE::is_match(unsigned id, const std::string& text, const std::string& hierarchy) const {
    return (m_message_id == ANY_ID || m_message_id == id) && m_substring_expression.match_exists(text) &&
           (m_hierarchy.empty() ? m_hierarchy_expression.match_exists(hierarchy)
                                : m_hierarchy_expression.exact_match_exists(hierarchy));
}

bool MSG_NEW_SUPPRESSION_RULE::is_match(const MSG_POST* message) const {
    MSG_CHECK(message != NULL);
    return is_match(message->get_id(), message->get_msg_text(), message->get_hierarchy_path());
}

std::strong_ordering MSG_NEW_SUPPRESSION_RULE::operator<=>(const MSG_NEW_SUPPRESSION_RULE& other) const {
    return std::tie(m_message_id, m_substring, m_hierarchy) <=>
           std::tie(other.m_message_id, other.m_substring, other.m_hierarchy);
}

bool MSG_NEW_SUPPRESSION_RULE_COLLECTION::is_match(unsigned id, const std::string& text,
                                                   const std::string& hierarchy) const {
    return (id != MSG_NEW_SUPPRESSION_RULE::ANY_ID && is_match_for_exact_id(id, text, hierarchy)) ||
           is_match_for_wildcard_id(text, hierarchy);
}

bool MSG_NEW_SUPPRESSION_RULE_COLLECTION::is_match(const MSG_POST* message) const {
    MSG_CHECK(message != NULL);
    return is_match(message->get_id(), message->get_msg_text(), message->get_hierarchy_path());
}

bool MSG_NEW_SUPPRESSION_RULE_COLLECTION::is_match_for_exact_id(unsigned id, const std::string& text,
                                                                const std::string& hierarchy) const {
    const auto [first, last] = m_rules.equal_range(id);
    return std::any_of(first, last, [&](const auto& rule) { return rule.is_match(id, text, hierarchy); });
}

bool MSG_NEW_SUPPRESSION_RULE_COLLECTION::is_match_for_wildcard_id(const std::string& text,
                                                                   const std::string& hierarchy) const {
    return is_match_for_exact_id(MSG_NEW_SUPPRESSION_RULE::ANY_ID, text, hierarchy);
}

void MSG_NEW_RULE_READER_FROM_SRF::get_rules(MSG_NEW_SUPPRESSION_RULE_COLLECTION& rules) {
    MSG_REPORT_FILE file(m_file_name);
    if (!file.read_messages()) {
        return;
    }
    for (const MSG_POST* message : std::ranges::subrange(file.begin_messages(), file.end_messages())) {
        MSG_CHECK(message != NULL);
        rules.add_rule({message->get_id(), message->get_msg_text(), message->get_hierarchy_path()});
    }
}
