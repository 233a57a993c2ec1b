// Walk a message tree and mark what is not to be shown. A null message or collection is an internal error.
#pragma once

#include "trelk/nuk/msg/msg_export.h"

class MSG_NEW_SUPPRESSION_RULE_COLLECTION;
class MSG_POST;

// One way of deciding which messages of a tree are not shown.
class MSG_EXPORT MSG_SUPPRESSOR {
public:
    virtual ~MSG_SUPPRESSOR() = default;

    virtual void handle_suppression(MSG_POST* message) = 0;
};

// Sets the suppress bit of the suppressible messages that a rule matches; an error is never one. The sub-messages of
// a marked message are left alone.
class MSG_EXPORT MSG_SUPPRESSOR_BY_RULES : public MSG_SUPPRESSOR {
public:
    // The collection must outlive the suppressor.
    explicit MSG_SUPPRESSOR_BY_RULES(const MSG_NEW_SUPPRESSION_RULE_COLLECTION* rules);

    void handle_suppression(MSG_POST* message) override;

    // These concern the one message, not its tree.
    virtual void suppress_if_applicable(MSG_POST* message);
    virtual bool message_is_marked(const MSG_POST* message) const;
    virtual void mark_as_suppressed(MSG_POST* message);

private:
    const MSG_NEW_SUPPRESSION_RULE_COLLECTION* m_rules;
};

// Sets the hidden bit too.
class MSG_EXPORT MSG_SUPPRESSOR_BY_RULES_IN_GUI : public MSG_SUPPRESSOR_BY_RULES {
public:
    using MSG_SUPPRESSOR_BY_RULES::MSG_SUPPRESSOR_BY_RULES;

    void mark_as_suppressed(MSG_POST* message) override;
};
