// Messages for the tests of reports, displays and rules.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "trelk/nuk/msg/location/msg_location.h"
#include "trelk/nuk/msg/location/msg_text_loc_schema.h"
#include "trelk/nuk/msg/message/msg_post.h"
#include "trelk/nuk/msg/report/msg_report.h"
#include "trelk/nuk/msg/report/msg_report_file.h"

namespace sample {

using MESSAGE = std::unique_ptr<MSG_POST>;
using TEXTS = std::vector<std::string>;

// Of the given real type. The text is also its one argument, and the help id is "HELP_<id>".
inline MESSAGE message(MSG_POST_TYPE type, unsigned id, const std::string& text) {
    auto msg = std::make_unique<MSG_POST>();
    msg->fill_args(("%1!s!/HELP_" + std::to_string(id)).c_str(), text.c_str());
    msg->set_id(id);
    msg->set_type(type);
    if (type == MSG_TYPE_EXTRA_INFO || type == MSG_TYPE_CRITICAL_WARNING) {
        msg->set_type(type == MSG_TYPE_EXTRA_INFO ? MSG_TYPE_INFO : MSG_TYPE_WARNING);
        msg->set_severity_level(1);
    }
    return msg;
}

inline MESSAGE warning(unsigned id, const std::string& text) {
    return message(MSG_TYPE_WARNING, id, text);
}
inline MESSAGE error(unsigned id, const std::string& text) {
    return message(MSG_TYPE_ERROR, id, text);
}

template <class... CHILDREN>
MESSAGE tree(MESSAGE parent, CHILDREN... children) {
    (parent->add_msg(children.release()), ...);
    return parent;
}

inline MESSAGE suppressed(MESSAGE msg, MSG_SUPPRESS_TYPE type = MSG_SUPPRESS_INSTANCE) {
    msg->set_suppress(true);
    msg->set_suppress_type(type);
    return msg;
}

inline MESSAGE at_line(MESSAGE msg, int line) {
    MSG_TEXT_LOCATION_SCHEMA schema("a.v", line, 0);
    msg->add_location("a.v", &schema, "", "");
    return msg;
}

inline int count(MSG_REPORT& report, MSG_POST_TYPE type) {
    int result = -1;
    report.get_message_count(type, &result);
    return result;
}

// Collects texts; that of a suppressed message is put in parentheses.
struct COLLECTOR : MSG_POST_FUNCTOR {
    void operator()(MSG_POST* msg) override {
        texts.push_back(msg->get_suppress() ? '(' + msg->get_msg_text() + ')' : msg->get_msg_text());
    }
    TEXTS texts;
};

inline TEXTS texts_in(const std::string& file_name) {
    COLLECTOR collector;
    return MSG_REPORT_FILE(file_name).stream_for_each_msg(&collector) ? collector.texts : TEXTS{"<unreadable>"};
}

}  // namespace sample
