#pragma once

#include <cstdint>
#include <string>

#include "trelk/nuk/msg/location/msg_location_schema.h"

// A node and a time span, in picoseconds, of a simulation waveform, and the file that it was compared with, if any.
class MSG_EXPORT MSG_WED_LOCATION_SCHEMA : public MSG_LOCATION_SCHEMA {
public:
    MSG_WED_LOCATION_SCHEMA() = default;
    MSG_WED_LOCATION_SCHEMA(const std::string& source, const std::string& node_name, const int64_t& start_time,
                            const int64_t& end_time, const std::string& compare_file_name);

    // Compares the times, the node and the compare file.
    bool operator==(const MSG_WED_LOCATION_SCHEMA& other) const;

    MSG_LOCATION_SCHEMA* clone_location_schema() const override;
    std::string get_source_position() const override;
    MSG_LOCATION_TYPE get_location_type() const override { return MSG_LOCATION_WED; }
    MSG_WED_LOCATION_SCHEMA* cast_to_wed() override { return this; }
    const MSG_WED_LOCATION_SCHEMA* cast_to_wed() const override { return this; }

    // { Waveform "<source>" "<node>" "<start>" "<end>" "<compare file>" }, the times as BIG_TIME shows and reads them.
    void to_tcl_string(std::string& out) const override;
    static int from_tcl_string(void* client_data, Tcl_Interp* interp, int argc, const char* argv[]);

    virtual std::string get_node_name() const { return m_node_name; }
    virtual int64_t get_start_time() const { return m_start_time; }
    virtual int64_t get_end_time() const { return m_end_time; }
    virtual std::string get_compare_file_name() const { return m_compare_file_name; }
    virtual std::string get_source_file_name() const { return m_source_file_name; }

    PDB_VIRTUAL_CLASS(MSG_WED_LOCATION_SCHEMA, PDB_ODB_SEG_BASE);

private:
    std::string m_node_name;
    int64_t m_start_time = 0;
    int64_t m_end_time = 0;
    std::string m_source_file_name;  // the source, as the constructor was given it
    std::string m_compare_file_name;
};
