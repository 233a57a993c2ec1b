#pragma once

#include <list>
#include <string>
#include <utility>

#include "trelk/nuk/msg/message/msg_types.h"
#include "trelk/nuk/msg/msg_export.h"
#include "trelk/nuk/msg/rules/msg_suppress_arg.h"

class MSG_POST;

// A rule by example. It mirrors message trees in which one message has its suppress bit set: the levels above that
// message keep only their help ids, and its own level keeps either the instances seen or "all of them".
//
// The caller picks the rule by the top message's help id. Applying a rule changes only the message, so several
// threads may share one. A null message is an internal error, except in the constructor.
class MSG_EXPORT MSG_SUPPRESS_RULE {
public:
    explicit MSG_SUPPRESS_RULE(const std::string& help_id);
    explicit MSG_SUPPRESS_RULE(MSG_POST* msg = nullptr);
    MSG_SUPPRESS_RULE(const MSG_SUPPRESS_RULE& other);
    MSG_SUPPRESS_RULE& operator=(const MSG_SUPPRESS_RULE&) = delete;
    ~MSG_SUPPRESS_RULE();

    // Merges in one more example. False when it has neither the suppress bit nor sub-messages.
    bool add_rule(MSG_POST* msg);

    // Sets the suppress bit, and with `hide` the hidden bit, of the matching messages. False when none matches.
    bool suppress_msg(MSG_POST* msg, bool hide) const;

    // Sets the flag bit of the messages that match an instance; a rule for all instances flags nothing.
    void flag_msg(MSG_POST* msg) const;

    std::string get_help_id() const { return m_help_id; }
    void set_help_id(std::string help_id) { m_help_id = std::move(help_id); }

    // Whether this level stands for the suppressed message.
    bool get_suppress() const { return m_suppress; }
    void set_suppress(bool suppress) { m_suppress = suppress; }

    MSG_SUPPRESS_TYPE get_suppress_type() const { return m_suppress_type; }
    void set_suppress_type(MSG_SUPPRESS_TYPE type) { m_suppress_type = type; }

    // The rule owns the entries.
    std::list<MSG_SUPPRESS_RULE*>& get_sub_rule_list() { return m_sub_rules; }

private:
    bool matches_instance(MSG_POST* msg) const;
    bool suppress_sub_messages(MSG_POST* msg, bool hide) const;
    void merge_sub_message(MSG_POST* submsg);
    void clear_sub_rules();

    // Tries the action on the sub-rules of the message's help id until it returns true.
    template <class ACTION>
    bool any_sub_rule(const MSG_POST& submsg, ACTION action) const;

    std::string m_help_id;
    bool m_suppress = false;
    MSG_SUPPRESS_TYPE m_suppress_type = MSG_SUPPRESS_INSTANCE;
    std::list<MSG_SUPPRESS_ARG> m_args;
    std::list<MSG_SUPPRESS_RULE*> m_sub_rules;
};
