// Messages that can be posted to a report.
//
//     MSG_E error;
//     error.fill_args("Cannot open %1!s!/EMSG_OPEN", path.c_str());
//     error.add_msg(new MSG_I(detail));
//     error.post();
//
// A library that posts the same messages again and again declares them once: see msg_creator.h.
#pragma once

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <string>

#include "trelk/nuk/msg/message/msg_base.h"
#include "trelk/nuk/msg/message/msg_types.h"
#include "trelk/nuk/msg/persistence/msg_stored_mark.h"

class MSG_LOCATION;
class MSG_LOCATION_SCHEMA;
struct Tcl_Interp;

// A message with its type, its tree of sub-messages and the places it is about.
// It owns its sub-messages and locations; a report never owns what is posted to it.
class MSG_EXPORT MSG_POST : public MSG_BASE {
public:
    using MSG_LIST = std::list<MSG_POST*>;
    using LOCATION_LIST = std::list<MSG_LOCATION*>;
    using TAGS = std::map<MSG_TAG_TYPE, std::string>;

    static constexpr int NO_SOURCE_ID = -1;

    // Of type MSG_TYPE_INVALID until set_type is called.
    explicit MSG_POST(MSG_REPORT* report = nullptr) : MSG_POST(report, MSG_TYPE_INVALID) {}

    // An Info with the texts of `base`.
    explicit MSG_POST(const MSG_BASE& base);

    // Copies are deep. Copied sub-messages are plain MSG_POST objects, whatever their class was.
    MSG_POST(const MSG_POST& other, bool with_sub = true);
    MSG_POST& operator=(const MSG_POST& other);
    ~MSG_POST() override;

    PDB_VIRTUAL_CLASS(MSG_POST, PDB_ODB_SEG_BASE);

    // A deep copy that the caller owns.
    [[nodiscard]] virtual MSG_POST* clone() const;

    // ---- Text forms, described in docs/nuk_msg.md ----

    // Replace `out` by the form of the whole tree.
    virtual void to_tcl_string(std::string& out) const;
    virtual void to_json_string(std::string& out) const;

    // A Tcl command procedure whose words after the first are the fields of a form. On TCL_OK the result is the address
    // of a new message, which the caller takes over with ytcl_get_ptr. msg_read_tcl_form is the short way to call it.
    static int from_tcl_string(void* client_data, Tcl_Interp* interp, int argc, const char* argv[]);

    // A new tree that the caller owns, or null when the text describes no message or is nested too deeply.
    // Malformed JSON, a missing key and a value of the wrong kind throw the JSON library's exceptions.
    [[nodiscard]] static MSG_POST* from_json_string(const std::string& text);

    // ---- Building the tree ----

    // Takes the location over, unless an equal one is present: then the result is false and the caller keeps it.
    // A text location also sets the tags MSG_TAG_FILE and MSG_TAG_LINE.
    virtual bool add_location(MSG_LOCATION* location);

    // The same for a new location with a copy of the schema. The third argument is not used.
    virtual bool add_location(const std::string& source_name, MSG_LOCATION_SCHEMA* schema, const std::string& unused,
                              const std::string& object);

    bool location_already_exists(const MSG_LOCATION* location) const;

    // Take the sub-messages over and return true. Null is an internal error; where the severity check is switched on,
    // so is a sub-message that is more severe than a parent with an id.
    virtual bool add_msg(MSG_LIST::const_iterator begin, MSG_LIST::const_iterator end);
    virtual bool add_msg(MSG_LIST::iterator begin, MSG_LIST::iterator end);
    virtual bool add_msg(MSG_POST* sub_msg);

    void add_tag(MSG_TAG_TYPE type, const std::string& value) { m_tag_list[type] = value; }
    TAGS get_tags() const { return m_tag_list; }

    // ---- Posting ----

    // Stamp the tree with the time and hand it to the report. False when the report suppressed the message.
    virtual bool post(MSG_REPORT* report);
    virtual bool post();

    // ---- Types and texts ----

    virtual MSG_POST_TYPE get_type() const { return m_type; }

    // The type under which the message is shown and counted; the two names below are those of this type.
    virtual MSG_POST_TYPE get_real_type() const;
    virtual const char* get_type_string() const;
    virtual const char* get_abbreviated_type_string() const;

    // Such as "Warning (12345): ". INI switches add the time and the source; the report decides about the ids.
    std::string get_prefix_text() const;
    virtual std::string get_msg_text_with_prefix() const;

    // The prefixed text, followed by the file and line of the first text location.
    virtual std::string get_msg_text_with_loc() const;

    // Whether a suppression rule may hide the message: warnings, and infos up to level 1.
    bool suppressible() const;

    // ---- Walking the tree ----

    virtual size_t get_num_submsg() const { return m_msg_list.size(); }
    virtual MSG_LIST::const_iterator begin_submsg() const { return m_msg_list.begin(); }
    virtual MSG_LIST::const_iterator end_submsg() const { return m_msg_list.end(); }
    virtual size_t get_num_location() const { return m_loc_list.size(); }
    virtual LOCATION_LIST::const_iterator begin_location() const { return m_loc_list.begin(); }
    virtual LOCATION_LIST::const_iterator end_location() const { return m_loc_list.end(); }

    // The same lists, for range-based loops.
    const MSG_LIST& sub_messages() const { return m_msg_list; }
    const LOCATION_LIST& locations() const { return m_loc_list; }

    // ---- Changing types ----

    virtual void set_type(MSG_POST_TYPE type) { m_type = type; }

    // These work on the whole tree and note the old type in front of each changed text.
    virtual void promote_critical_warnings_to_errors();
    virtual void promote_warnings_to_errors();
    virtual void demote_errors_to_warnings();

    // Writes the texts of the tree to the debugger or the fast debug file, indented by `depth` tabs.
    virtual void fast_debug_output(int depth) const;

    // ---- Plain properties ----

    // Milliseconds since the epoch; 0 until the message is posted.
    int64_t get_timestamp() const { return m_timestamp; }
    void set_timestamp(int64_t timestamp) { m_timestamp = timestamp; }

    // The program or module that issued the message; at first the suite's main program.
    std::string get_source() const { return m_source ? *m_source : std::string(); }
    void set_source(const std::string& source);

    std::string get_hierarchy_path() const { return m_hierarchy_path ? *m_hierarchy_path : std::string(); }
    void set_hierarchy_path(const std::string& path);

    // The process that issued the message. New messages take the class-wide value, at first NO_SOURCE_ID.
    bool has_source_id() const { return m_source_id != NO_SOURCE_ID; }
    int get_source_id() const { return m_source_id; }
    void set_source_id(int id) { m_source_id = id; }
    static int get_s_source_id();
    static void set_s_source_id(int id);

    bool get_suppress() const { return m_suppress; }
    void set_suppress(bool suppress) { m_suppress = suppress; }
    MSG_SUPPRESS_TYPE get_suppress_type() const { return m_suppress_type; }
    void set_suppress_type(MSG_SUPPRESS_TYPE type) { m_suppress_type = type; }
    bool get_hidden() const { return m_hidden; }
    void set_hidden(bool hidden) { m_hidden = hidden; }
    bool get_flag() const { return m_flag; }
    void set_flag(bool flag) { m_flag = flag; }

protected:
    MSG_POST(MSG_REPORT* report, MSG_POST_TYPE type);

    virtual void set_timestamp_on_tree();

    // From 0 for an Error to 4 for a debug message; -1 without a type.
    int get_severity_level_by_type() const;

private:
    void copy_fields(const MSG_POST& other);  // all but the two lists
    void check_severity_of(const MSG_POST& sub_msg) const;
    void change_type(MSG_POST_TYPE type, const char* verb);

    void claim_stored_parts(PDB_BASE_SEGMENT& segment);

    int64_t m_timestamp = 0;
    MSG_LIST m_msg_list;
    LOCATION_LIST m_loc_list;
    MSG_POST_TYPE m_type = MSG_TYPE_INVALID;
    std::unique_ptr<std::string> m_source;          // null only when it was stored so
    std::unique_ptr<std::string> m_hierarchy_path;  // null until it is set
    int m_source_id = NO_SOURCE_ID;
    MSG_SUPPRESS_TYPE m_suppress_type = MSG_SUPPRESS_INSTANCE;
    bool m_suppress = false;
    bool m_hidden = false;
    bool m_flag = false;
    TAGS m_tag_list;
    MSG_STORED_MARK m_stored;  // what a segment that is being read has seen of the message
};

// An error.
class MSG_EXPORT MSG_E : public MSG_POST {
public:
    explicit MSG_E(MSG_REPORT* report = nullptr) : MSG_POST(report, MSG_TYPE_ERROR) {}

    PDB_VIRTUAL_CLASS(MSG_E, PDB_ODB_SEG_BASE);
};

// A warning.
class MSG_EXPORT MSG_W : public MSG_POST {
public:
    explicit MSG_W(MSG_REPORT* report = nullptr) : MSG_POST(report, MSG_TYPE_WARNING) {}

    PDB_VIRTUAL_CLASS(MSG_W, PDB_ODB_SEG_BASE);
};

// An information.
class MSG_EXPORT MSG_I : public MSG_POST {
public:
    explicit MSG_I(MSG_REPORT* report = nullptr) : MSG_POST(report, MSG_TYPE_INFO) {}

    PDB_VIRTUAL_CLASS(MSG_I, PDB_ODB_SEG_BASE);
};

// The name of a type, from "Error" to "Critical Warning"; empty for MSG_TYPE_INVALID, an internal error beyond it.
MSG_EXPORT const char* msg_get_type_string(MSG_POST_TYPE real_type);
