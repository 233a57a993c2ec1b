#pragma once

#include <string>

#include "trelk/nuk/msg/location/msg_location_schema.h"
#include "trelk/nuk/msg/msg_export.h"
#include "trelk/nuk/msg/persistence/msg_stored_mark.h"
#include "trelk/nuk/pdb/pdb_object.h"

// The place that a message is about: a source name, an object in it, and a schema that says where exactly to look.
//
//     MSG_LOCATION location("top.v", new MSG_TEXT_LOCATION_SCHEMA("top.v", 12, 3), "top|adder");
//
// A location owns its schema, which may be null; a copy gets a clone of it. Not thread-safe.
class MSG_EXPORT MSG_LOCATION : public PDB_VIRTUAL_OBJECT {
public:
    MSG_LOCATION() = default;
    MSG_LOCATION(const std::string& source_name, MSG_LOCATION_SCHEMA* schema, const std::string& object = {});
    MSG_LOCATION(const MSG_LOCATION& other);
    MSG_LOCATION& operator=(const MSG_LOCATION& other);
    ~MSG_LOCATION() override;

    // Compare the source name, the object and the schema. match_loc leaves out the schemas' sources.
    bool operator==(const MSG_LOCATION& other) const;
    bool operator!=(const MSG_LOCATION& other) const { return !(*this == other); }
    bool match_loc(const MSG_LOCATION& other) const;

    MSG_LOCATION_SCHEMA* get_location() const { return m_location; }
    std::string get_object_instance() const { return m_object; }
    std::string get_unmodified_source_name() const { return m_source_name; }

    // The full path of the file of that name, searched anew by each call, or the name when there is no such file.
    std::string get_source_name() const;

    // Replaces *out by "<source name>, <schema's text>, <object>", without the pieces that are missing.
    void get_location_text(std::string* out) const;

    // Whether showing the place moves the focus there: at first true, but for a default location.
    bool switch_focus() const { return m_switch_focus; }
    void set_focus_on_locate(bool switch_focus) { m_switch_focus = switch_focus; }

    // Showing the place is the business of a user interface; here it succeeds without doing anything.
    bool locate() const { return true; }

    // Replaces `out` by { "<source name>" "<object>" <schema's form> }.
    virtual void to_tcl_string(std::string& out) const;

    // Takes the source name, optionally an ignored word, the object, and the address that
    // MSG_LOCATION_SCHEMA::from_tcl_string gave. The new location owns that schema.
    static int from_tcl_string(void* client_data, Tcl_Interp* interp, int argc, const char* argv[]);

    PDB_VIRTUAL_CLASS(MSG_LOCATION, PDB_ODB_SEG_BASE);

private:
    friend class MSG_POST;  // claims its stored locations

    std::string m_source_name;
    MSG_LOCATION_SCHEMA* m_location = nullptr;  // owned
    std::string m_object;
    bool m_switch_focus = false;
    MSG_STORED_MARK m_stored;  // what a segment that is being read has seen of the location
};
