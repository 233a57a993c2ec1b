#pragma once

#include <cstdint>
#include <string>

#include "trelk/nuk/msg/message/msg_identifier.h"
#include "trelk/nuk/msg/msg_export.h"
#include "trelk/nuk/msg/persistence/msg_stored_mark.h"
#include "trelk/nuk/pdb/pdb_object.h"

struct Tcl_Interp;

class MSG_ASE_LOCATION_SCHEMA;
class MSG_GED_LOCATION_SCHEMA;
class MSG_GEN_LOCATION_SCHEMA;
class MSG_OAW_LOCATION_SCHEMA;
class MSG_PPL_LOCATION_SCHEMA;
class MSG_RPW_LOCATION_SCHEMA;
class MSG_RUI_LOCATION_SCHEMA;
class MSG_TEXT_LOCATION_SCHEMA;
class MSG_TUI_LOCATION_SCHEMA;
class MSG_WED_LOCATION_SCHEMA;

enum MSG_LOCATION_TYPE : int32_t {
    MSG_LOCATION_BAD,   // the base class itself
    MSG_LOCATION_TEXT,  // a line of a text file
    MSG_LOCATION_WED,   // a time span of a waveform
    MSG_LOCATION_RPW,   // a section of a report window
    MSG_LOCATION_GED,   // rectangles of a schematic
    MSG_LOCATION_ASE,   // a category of assignments
    MSG_LOCATION_TUI,   // nodes of the mapped or placed netlist
    MSG_LOCATION_RUI,   // nodes of the RTL netlist
    MSG_LOCATION_PPL,   // pins in the Pellick
    MSG_LOCATION_OAW,   // an advisor's recommendation
    MSG_LOCATION_GEN,   // generic location objects
    MSG_LOCATION_TYPE_COUNT,
};

// The word that opens the Tcl form of each kind, followed by a null entry.
extern MSG_EXPORT const char* msg_location_type_strings[MSG_LOCATION_TYPE_COUNT + 1];

// Says where exactly a location points. Every schema has a source, the file or view that it belongs to, and each kind
// adds the coordinates of one tool. Ask for the kind, then cast:
//
//     if (schema->get_location_type() == MSG_LOCATION_TEXT) {
//         open_editor(schema->get_source().c_str(), schema->cast_to_text()->get_line());
//     }
//
// Sources are interned: all schemas of the process share one identifier for each text. Only a schema read from the
// persistent database can hold another, "foreign" identifier, or none, which reads as the empty text.
//
// Any thread may create and destroy schemas; one schema is changed by one thread at a time.
class MSG_EXPORT MSG_LOCATION_SCHEMA : public PDB_VIRTUAL_OBJECT {
public:
    MSG_LOCATION_SCHEMA();
    explicit MSG_LOCATION_SCHEMA(const std::string& source);
    MSG_LOCATION_SCHEMA(const MSG_LOCATION_SCHEMA& other);  // interns a foreign source
    MSG_LOCATION_SCHEMA& operator=(const MSG_LOCATION_SCHEMA&) = default;
    ~MSG_LOCATION_SCHEMA() override;

    // Replaces *out by a short text for display: the source, unless the kind knows more.
    virtual void get_location_text(std::string* out) const;

    // A copy of the same kind, owned by the caller.
    virtual MSG_LOCATION_SCHEMA* clone_location_schema() const;

    // Where in the source the schema points, in words.
    virtual std::string get_source_position() const { return {}; }

    // Ignored by the kinds that keep no such thing.
    virtual void push_back_node_name(const std::string& /*name*/) {}
    virtual void set_delay_notation(const std::string& /*notation*/) {}

    virtual MSG_LOCATION_TYPE get_location_type() const { return MSG_LOCATION_BAD; }

    // A cast to the wrong kind is an internal error, never a null result.
    virtual MSG_TEXT_LOCATION_SCHEMA* cast_to_text() { report_bad_cast(__func__); }
    virtual const MSG_TEXT_LOCATION_SCHEMA* cast_to_text() const { report_bad_cast(__func__); }
    virtual MSG_WED_LOCATION_SCHEMA* cast_to_wed() { report_bad_cast(__func__); }
    virtual const MSG_WED_LOCATION_SCHEMA* cast_to_wed() const { report_bad_cast(__func__); }
    virtual MSG_RPW_LOCATION_SCHEMA* cast_to_rpw() { report_bad_cast(__func__); }
    virtual const MSG_RPW_LOCATION_SCHEMA* cast_to_rpw() const { report_bad_cast(__func__); }
    virtual MSG_GED_LOCATION_SCHEMA* cast_to_ged() { report_bad_cast(__func__); }
    virtual const MSG_GED_LOCATION_SCHEMA* cast_to_ged() const { report_bad_cast(__func__); }
    virtual MSG_ASE_LOCATION_SCHEMA* cast_to_ase() { report_bad_cast(__func__); }
    virtual const MSG_ASE_LOCATION_SCHEMA* cast_to_ase() const { report_bad_cast(__func__); }
    virtual MSG_TUI_LOCATION_SCHEMA* cast_to_tui() { report_bad_cast(__func__); }
    virtual const MSG_TUI_LOCATION_SCHEMA* cast_to_tui() const { report_bad_cast(__func__); }
    virtual MSG_RUI_LOCATION_SCHEMA* cast_to_rui() { report_bad_cast(__func__); }
    virtual const MSG_RUI_LOCATION_SCHEMA* cast_to_rui() const { report_bad_cast(__func__); }
    virtual MSG_PPL_LOCATION_SCHEMA* cast_to_ppl() { report_bad_cast(__func__); }
    virtual const MSG_PPL_LOCATION_SCHEMA* cast_to_ppl() const { report_bad_cast(__func__); }
    virtual MSG_OAW_LOCATION_SCHEMA* cast_to_oaw() { report_bad_cast(__func__); }
    virtual const MSG_OAW_LOCATION_SCHEMA* cast_to_oaw() const { report_bad_cast(__func__); }
    virtual MSG_GEN_LOCATION_SCHEMA* cast_to_gen() { report_bad_cast(__func__); }
    virtual const MSG_GEN_LOCATION_SCHEMA* cast_to_gen() const { report_bad_cast(__func__); }

    // Replaces `out` by a Tcl list in braces: the kind word, the resolved source, then the kind's own elements.
    // An internal error for the base class.
    virtual void to_tcl_string(std::string& out) const;

    // Reads the form of any kind. This and every other from_tcl_string of the location classes has the shape of a Tcl
    // command: argv[0] is ignored and the list's elements follow it. After TCL_OK the interpreter's result is the
    // address of a new object (see ytcl_get_ptr) that the caller owns; TCL_ERROR leaves no object behind. Nothing is
    // evaluated. Call them on the thread that owns the interpreter.
    static int from_tcl_string(void* client_data, Tcl_Interp* interp, int argc, const char* argv[]);

    // The same resolved source, the same kind, and equal by that kind's own comparison.
    bool operator==(const MSG_LOCATION_SCHEMA& other) const;
    // The same, whatever the two sources are called.
    bool match_loc(const MSG_LOCATION_SCHEMA& other) const;

    // The full path of the file that the source names, or the source itself when there is no such file. The search
    // is made once per process for each source.
    const MSG_IDENTIFIER& get_source() const;
    const MSG_IDENTIFIER& get_unmodified_source() const;
    void set_source(const char* source);

    // Replaces a foreign source by the interned one and hands it to the caller. Null when there was none to replace.
    MSG_IDENTIFIER* reset_source();

    // Gives the target this schema's source.
    void initialize_location_schema(MSG_LOCATION_SCHEMA* target) const { target->m_source = m_source; }

    [[noreturn]] void report_bad_cast(const char* cast_name) const;

    // Frees the foreign sources of the schemas destroyed so far. No living schema may still share one of them.
    static void garbage_collect_all_pdb_memory();

    PDB_VIRTUAL_CLASS(MSG_LOCATION_SCHEMA, PDB_ODB_SEG_BASE);

private:
    friend class MSG_LOCATION;             // claims its stored schema
    friend class MSG_RPW_LOCATION_SCHEMA;  // claims its stored nested schema

    MSG_IDENTIFIER* m_source;  // not owned
    MSG_STORED_MARK m_stored;  // what a segment that is being read has seen of the schema
};
