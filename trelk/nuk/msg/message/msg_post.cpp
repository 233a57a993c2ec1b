// Building, copying and posting a tree. Types and texts are in msg_post_text.cpp, the text forms in ../forms.
#include "trelk/nuk/msg/message/msg_post.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <vector>

#include "trelk/h/gen_format_guard.h"
#include "trelk/nuk/cfg_ini/cfg_ini_reader.h"
#include "trelk/nuk/fstr/fstr_executable.h"
#include "trelk/nuk/gen/time/gen_time.h"
#include "trelk/nuk/msg/internal/msg_check.h"
#include "trelk/nuk/msg/message/internal/msg_text_location.h"
#include "trelk/nuk/msg/message/msg_null.h"
#include "trelk/nuk/msg/report/msg_report.h"

namespace {

constinit std::atomic<int> s_source_id = MSG_POST::NO_SOURCE_ID;

std::unique_ptr<std::string> default_source() {
    return std::make_unique<std::string>(fstr_get_app_name(FSTR_EXECUTABLE_BRENVOX));
}

std::unique_ptr<std::string> copy_of(const std::unique_ptr<std::string>& text) {
    return text ? std::make_unique<std::string>(*text) : nullptr;
}

bool severity_check_is_on() {
    static const bool is_on = std::getenv("BRENVOX_COMMON_PARTDATA_PATH") != nullptr &&
                              cfg_is_on("enable_parent_child_msg_severity_check", true);
    return is_on;
}

}  // namespace

MSG_POST::MSG_POST(MSG_REPORT* report, MSG_POST_TYPE type)
    : MSG_BASE(report), m_type(type), m_source(default_source()), m_source_id(get_s_source_id()) {}

MSG_POST::MSG_POST(const MSG_BASE& base) : MSG_POST(nullptr, MSG_TYPE_INFO) {
    MSG_BASE::operator=(base);
}

// Delegating makes the destructor run, and free what was copied so far, should a later copy throw.
MSG_POST::MSG_POST(const MSG_POST& other, bool with_sub) : MSG_POST(nullptr, other.m_type) {
    copy_fields(other);
    for (const MSG_LOCATION* location : other.m_loc_list) {
        m_loc_list.push_back(new MSG_LOCATION(*location));
    }
    if (with_sub) {
        for (const MSG_POST* sub_msg : other.m_msg_list) {
            if (!msg_is_null(sub_msg)) {
                m_msg_list.push_back(new MSG_POST(*sub_msg, true));
            }
        }
    }
}

// The other message may be one of this one's sub-messages, so the old tree goes last.
MSG_POST& MSG_POST::operator=(const MSG_POST& other) {
    if (this != &other) {
        MSG_POST copy(other);
        copy_fields(copy);
        m_msg_list.swap(copy.m_msg_list);
        m_loc_list.swap(copy.m_loc_list);
    }
    return *this;
}

// A chain of sub-messages may be deeper than the stack allows a recursion, so the outermost destructor on a thread
// deletes the whole tree from a queue, to which the destructors that it runs only add.
MSG_POST::~MSG_POST() {
    thread_local std::vector<const MSG_POST*>* t_doomed = nullptr;
    if (t_doomed != nullptr) {
        t_doomed->insert(t_doomed->end(), m_msg_list.begin(), m_msg_list.end());
    } else if (!m_msg_list.empty()) {
        std::vector<const MSG_POST*> doomed(m_msg_list.begin(), m_msg_list.end());
        t_doomed = &doomed;
        while (!doomed.empty()) {
            const MSG_POST* const next = doomed.back();
            doomed.pop_back();
            delete next;
        }
        t_doomed = nullptr;
    }
    for (const MSG_LOCATION* location : m_loc_list) {
        delete location;
    }
}

void MSG_POST::copy_fields(const MSG_POST& other) {
    MSG_BASE::operator=(other);
    m_timestamp = other.m_timestamp;
    m_type = other.m_type;
    m_source = copy_of(other.m_source);
    m_hierarchy_path = copy_of(other.m_hierarchy_path);
    m_source_id = other.m_source_id;
    m_suppress_type = other.m_suppress_type;
    m_suppress = other.m_suppress;
    m_hidden = other.m_hidden;
    m_flag = other.m_flag;
    m_tag_list = other.m_tag_list;
}

MSG_POST* MSG_POST::clone() const {
    return new MSG_POST(*this);
}

bool MSG_POST::location_already_exists(const MSG_LOCATION* location) const {
    return std::ranges::any_of(m_loc_list, [&](const MSG_LOCATION* present) { return *present == *location; });
}

bool MSG_POST::add_location(MSG_LOCATION* location) {
    MSG_CHECK(location != nullptr);
    if (location_already_exists(location)) {
        return false;
    }
    m_loc_list.push_back(location);
    if (const MSG_TEXT_LOCATION_SCHEMA* text = msg_text_schema_of(*location)) {
        add_tag(MSG_TAG_FILE, text->get_source().get_string());
        add_tag(MSG_TAG_LINE, std::to_string(text->get_line()));
    }
    return true;
}

bool MSG_POST::add_location(const std::string& source_name, MSG_LOCATION_SCHEMA* schema, const std::string& /*unused*/,
                            const std::string& object) {
    auto location = std::make_unique<MSG_LOCATION>(
        source_name, schema != nullptr ? schema->clone_location_schema() : nullptr, object);
    return add_location(location.get()) && location.release() != nullptr;
}

bool MSG_POST::add_msg(MSG_LIST::const_iterator begin, MSG_LIST::const_iterator end) {
    bool all_added = true;
    std::for_each(begin, end, [&](MSG_POST* sub_msg) { all_added = add_msg(sub_msg) && all_added; });
    return all_added;
}

bool MSG_POST::add_msg(MSG_LIST::iterator begin, MSG_LIST::iterator end) {
    return add_msg(MSG_LIST::const_iterator(begin), MSG_LIST::const_iterator(end));
}

bool MSG_POST::add_msg(MSG_POST* sub_msg) {
    MSG_CHECK(sub_msg != nullptr);
    check_severity_of(*sub_msg);
    m_msg_list.push_back(sub_msg);
    return true;
}

void MSG_POST::check_severity_of(const MSG_POST& sub_msg) const {
    if (severity_check_is_on() && get_id() != 0 &&
        sub_msg.get_severity_level_by_type() < get_severity_level_by_type()) {
        const std::string text =
            gen_format_guard("The child message (id: %u) has severity greater than the parent message (id: %u)!",
                             sub_msg.get_id(), get_id());
        MSG_FAIL(text.c_str());
    }
}

bool MSG_POST::post(MSG_REPORT* report) {
    set_report(report);
    return post();
}

bool MSG_POST::post() {
    MSG_REPORT* report = get_active_report();
    set_timestamp_on_tree();
    return report->post(this);
}

void MSG_POST::set_timestamp_on_tree() {
    m_timestamp = gen_get_current_time_milliseconds();
    for (MSG_POST* msg : m_msg_list) {
        MSG_CHECK(msg != NULL);
        msg->set_timestamp_on_tree();
    }
}

void MSG_POST::set_source(const std::string& source) {
    if (m_source) {
        *m_source = source;
    }
}

void MSG_POST::set_hierarchy_path(const std::string& path) {
    m_hierarchy_path = std::make_unique<std::string>(path);
}

int MSG_POST::get_s_source_id() {
    return s_source_id.load(std::memory_order_relaxed);
}

void MSG_POST::set_s_source_id(int id) {
    s_source_id.store(id, std::memory_order_relaxed);
}
