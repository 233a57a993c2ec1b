#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "trelk/nuk/msg/display/msg_display.h"
#include "trelk/nuk/msg/msg_export.h"

// A display that records messages instead of showing them, suppressed ones included. Meant for tests:
//
//     MSG_DISPLAY_SPY spy;
//     MSG_SCOPED_REPORT report(&spy);
//     open_missing_file();
//     EXPECT_EQ(spy.pop_last_id(), 114000);
//
// Not thread-safe.
class MSG_EXPORT MSG_DISPLAY_SPY : public MSG_DISPLAY {
public:
    void post_display(MSG_POST* msg, unsigned depth) override;

    // Whether debug messages are recorded too; at first they are not.
    void debug_messages(bool record) { m_debug_messages = record; }

    // The number of recorded texts.
    size_t size() const { return m_msgs.size(); }

    // Each takes from a list of its own and gives an empty text, or 0, when that is empty.
    std::string pop_last_msg();  // with prefix and location
    std::string pop_last_args();
    unsigned pop_last_id();
    unsigned pop_last_indent();

    void dump_messages_to_cout() const;

    // Posts the message to a fresh report. It is enabled when it has an id and arrives here as exactly one entry, of
    // which all but the id stays recorded. Afterwards it is bound to the report that was its active one.
    bool message_is_disabled(MSG_POST* msg);
    bool message_is_enabled(MSG_POST* msg) { return !message_is_disabled(msg); }

private:
    void store_msg_info(MSG_POST* msg, unsigned depth);

    std::vector<std::string> m_msgs;
    std::vector<unsigned> m_indents;
    std::vector<unsigned> m_ids;
    std::vector<std::string> m_args;
    bool m_debug_messages = false;
};
