#pragma once

#include <cstdint>
#include <string>

#include "trelk/nuk/msg/location/msg_location_schema.h"

// A section of a report window, optionally with a nested schema that points into the view behind that section.
// A nested schema that is passed in stays the caller's: this schema keeps a clone.
class MSG_EXPORT MSG_RPW_LOCATION_SCHEMA : public MSG_LOCATION_SCHEMA {
public:
    enum REPORT_TYPE : int32_t { REPORT_NONE, REPORT_COMPILER, REPORT_SIMULATOR, REPORT_KESSEL };

    // These take the type from the source: the settings file of report window n gives type n, and a name that does
    // not end in a number gives REPORT_COMPILER. The default source is the file of window 1.
    MSG_RPW_LOCATION_SCHEMA();
    explicit MSG_RPW_LOCATION_SCHEMA(const std::string& source);
    MSG_RPW_LOCATION_SCHEMA(const std::string& source, const std::string& section_name);
    MSG_RPW_LOCATION_SCHEMA(const std::string& source, const MSG_LOCATION_SCHEMA* nested);

    MSG_RPW_LOCATION_SCHEMA(const std::string& source, const MSG_LOCATION_SCHEMA* nested, REPORT_TYPE type);
    // A database path that lacks the name of the database file is remarked on in a debug message.
    MSG_RPW_LOCATION_SCHEMA(const std::string& source, const MSG_LOCATION_SCHEMA* nested, REPORT_TYPE type,
                            const std::string& action_point, const std::string& user_name, const std::string& variation,
                            const std::string& project_db_path);

    MSG_RPW_LOCATION_SCHEMA(const MSG_RPW_LOCATION_SCHEMA& other);
    MSG_RPW_LOCATION_SCHEMA& operator=(const MSG_RPW_LOCATION_SCHEMA& other);
    ~MSG_RPW_LOCATION_SCHEMA() override;

    // Compares everything but the user name and this schema's own source.
    bool operator==(const MSG_RPW_LOCATION_SCHEMA& other) const;

    MSG_LOCATION_SCHEMA* clone_location_schema() const override;
    std::string get_source_position() const override;
    MSG_LOCATION_TYPE get_location_type() const override { return MSG_LOCATION_RPW; }
    MSG_RPW_LOCATION_SCHEMA* cast_to_rpw() override { return this; }
    const MSG_RPW_LOCATION_SCHEMA* cast_to_rpw() const override { return this; }

    // { Report "<source>" "<type>" "<action point>" "<user>" "<variation>" "<database>" <nested form> "<section>" }
    // Only the three real report types read back. A nested form that cannot be read is dropped silently.
    void to_tcl_string(std::string& out) const override;
    static int from_tcl_string(void* client_data, Tcl_Interp* interp, int argc, const char* argv[]);

    // Null for a number that is no enumerator.
    const char* get_report_type_string() const;

    MSG_LOCATION_SCHEMA* get_nested_location_schema() const { return m_nested_location_schema; }
    void set_nested_location_schema(const MSG_LOCATION_SCHEMA* schema);  // null changes nothing

    std::string get_section_name() const { return m_section_name; }
    void set_section_name(const std::string& section_name) { m_section_name = section_name; }

    PDB_VIRTUAL_CLASS(MSG_RPW_LOCATION_SCHEMA, PDB_ODB_SEG_BASE);

protected:
    void set_report_type_from_source();

private:
    void copy_own_fields(const MSG_RPW_LOCATION_SCHEMA& other);

    REPORT_TYPE m_report_type = REPORT_NONE;
    std::string m_action_point;
    std::string m_user_name;
    std::string m_variation;
    std::string m_project_db_path;
    std::string m_section_name;
    MSG_LOCATION_SCHEMA* m_nested_location_schema = nullptr;  // owned
};
