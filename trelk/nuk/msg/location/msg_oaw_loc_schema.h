#pragma once

#include <string>

#include "trelk/nuk/msg/location/msg_location_schema.h"

// One recommendation of an advisor.
class MSG_EXPORT MSG_OAW_LOCATION_SCHEMA : public MSG_LOCATION_SCHEMA {
public:
    MSG_OAW_LOCATION_SCHEMA() = default;
    explicit MSG_OAW_LOCATION_SCHEMA(const std::string& source) : MSG_LOCATION_SCHEMA(source) {}

    // Compares the recommendation and the resolved source.
    bool operator==(const MSG_OAW_LOCATION_SCHEMA& other) const;

    MSG_LOCATION_SCHEMA* clone_location_schema() const override;
    std::string get_source_position() const override;
    MSG_LOCATION_TYPE get_location_type() const override { return MSG_LOCATION_OAW; }
    MSG_OAW_LOCATION_SCHEMA* cast_to_oaw() override { return this; }
    const MSG_OAW_LOCATION_SCHEMA* cast_to_oaw() const override { return this; }

    // { Advisor "<source>" "<recommendation>" }
    void to_tcl_string(std::string& out) const override;
    static int from_tcl_string(void* client_data, Tcl_Interp* interp, int argc, const char* argv[]);

    // There is only one recommendation: each call replaces it.
    void push_back_node_name(const std::string& recommendation) override { m_recommendation = recommendation; }
    std::string get_recommendation() const { return m_recommendation; }

    PDB_VIRTUAL_CLASS(MSG_OAW_LOCATION_SCHEMA, PDB_ODB_SEG_BASE);

private:
    std::string m_recommendation;
};
