#pragma once

#include "tov/dcl/identifier/dcl_hier_object_string_rep.h"

// A hierarchical name whose own type is always RELATIVE_OBJECT and whose first segment is the type of the object that
// it denotes: "relative_object::instance::top::u1|u2". Steps through the hierarchy look at and change the denoted type.
class DCL_EXPORT DCL_RELATIVE_OBJECT_STRING_REP : public DCL_HIER_OBJECT_STRING_REP {
public:
    // It is an internal error unless the identifier is a relative object with a known type and a base object.
    explicit DCL_RELATIVE_OBJECT_STRING_REP(const std::string& id_text, const char* sep = default_hier_separator);
    explicit DCL_RELATIVE_OBJECT_STRING_REP(const DCL_STRING_ID& id, const char* sep = default_hier_separator);

    DCL_RELATIVE_OBJECT_STRING_REP(DCL_OBJECT_TYPE relative_type, const std::string& base_object,
                                   const std::string& path_text, const char* sep = default_hier_separator);
    DCL_RELATIVE_OBJECT_STRING_REP(DCL_OBJECT_TYPE relative_type, const std::string& base_object,
                                   const std::vector<std::string>& path, const char* sep = default_hier_separator);

    DCL_OBJECT_TYPE get_object_type() const override { return DCL_OBJECT_TYPE::RELATIVE_OBJECT; }

    // Always has three segments, even when the path is empty.
    DCL_STRING_ID get_string_id() const override;

    // By object type, then denoted type, then base object, then path.
    int compare(const DCL_STRING_REP_INTERFACE* other) const override;

    DCL_OBJECT_TYPE get_relative_object_type() const { return DCL_HIER_OBJECT_STRING_REP::get_object_type(); }
    std::string get_relative_object_type_name() const;

protected:
    uint64_t compute_hash() const override;

private:
    void initialize_from_id(const DCL_STRING_ID& id);
};
