#pragma once

#include <list>
#include <string>

#include "trelk/nuk/msg/message/msg_types.h"
#include "trelk/nuk/msg/msg_export.h"

class MSG_LOCATION;
class MSG_POST;

// One instance of a message, as a MSG_SUPPRESS_RULE remembers it: its texts, and copies of its locations.
class MSG_EXPORT MSG_SUPPRESS_ARG {
public:
    // Null gives an empty instance.
    explicit MSG_SUPPRESS_ARG(MSG_POST* msg = nullptr);
    MSG_SUPPRESS_ARG(const MSG_SUPPRESS_ARG& other);
    MSG_SUPPRESS_ARG& operator=(const MSG_SUPPRESS_ARG&) = delete;
    ~MSG_SUPPRESS_ARG();

    // Whether the argument texts are equal (the full texts, if this one is empty) and the locations match one by one.
    bool match_msg(MSG_POST* msg) const;

    // The argument text.
    const std::string& get_text() const { return m_text; }
    void set_text(const char* text) { m_text = text; }

    MSG_SUPPRESS_TYPE get_suppress_type() const { return m_suppress_type; }
    void set_suppress_type(MSG_SUPPRESS_TYPE type) { m_suppress_type = type; }

private:
    MSG_SUPPRESS_TYPE m_suppress_type = MSG_SUPPRESS_INSTANCE;
    std::string m_text;
    std::string m_full_text;
    std::list<MSG_LOCATION> m_locations;
};
