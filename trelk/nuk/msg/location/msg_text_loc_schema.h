#pragma once

#include <cstdint>
#include <string>

#include "trelk/nuk/msg/location/msg_location_schema.h"

// A position in a text file, or a range from there. A negative column stands for the whole line.
class MSG_EXPORT MSG_TEXT_LOCATION_SCHEMA : public MSG_LOCATION_SCHEMA {
public:
    enum TEXT_TYPE_ENUM : int32_t { TEXT_TYPE_DEFAULT, TEXT_TYPE_ALTERNATE, TEXT_TYPE_COUNT };

    MSG_TEXT_LOCATION_SCHEMA() = default;
    MSG_TEXT_LOCATION_SCHEMA(const std::string& source, int line, int column, int line_end = 0, int column_end = 0);

    // Compares the range and the halt flag; neither the text type nor the source.
    bool operator==(const MSG_TEXT_LOCATION_SCHEMA& other) const;

    // "<source>(<line>)"
    void get_location_text(std::string* out) const override;

    MSG_LOCATION_SCHEMA* clone_location_schema() const override;
    std::string get_source_position() const override;
    MSG_LOCATION_TYPE get_location_type() const override { return MSG_LOCATION_TEXT; }
    MSG_TEXT_LOCATION_SCHEMA* cast_to_text() override { return this; }
    const MSG_TEXT_LOCATION_SCHEMA* cast_to_text() const override { return this; }

    // { Text "<source>" <line> <column> <halt> <text type> }: the end of the range is not part of the form.
    void to_tcl_string(std::string& out) const override;
    static int from_tcl_string(void* client_data, Tcl_Interp* interp, int argc, const char* argv[]);

    virtual int get_line() const { return m_line; }
    virtual int get_column() const { return m_column; }
    virtual bool is_halt() const { return m_halt; }
    virtual void set_halt() { m_halt = true; }

    int get_line_end() const { return m_line_end; }
    void set_line_end(int line_end) { m_line_end = line_end; }
    int get_column_end() const { return m_column_end; }
    void set_column_end(int column_end) { m_column_end = column_end; }  // keeps 31 bits
    TEXT_TYPE_ENUM get_text_type() const { return m_text_type; }
    void set_text_type(TEXT_TYPE_ENUM text_type) { m_text_type = text_type; }

    PDB_VIRTUAL_CLASS(MSG_TEXT_LOCATION_SCHEMA, PDB_ODB_SEG_BASE);

private:
    int32_t m_line = -1;
    int32_t m_column = -1;
    int32_t m_line_end = 0;
    int32_t m_column_end : 31 = 0;
    bool m_halt : 1 = false;
    TEXT_TYPE_ENUM m_text_type = TEXT_TYPE_DEFAULT;
};
