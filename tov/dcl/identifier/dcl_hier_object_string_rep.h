#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tov/dcl/identifier/dcl_string_rep_interface.h"

// An identifier as a base object and a path below it, which can be moved through the hierarchy:
// "instance::top::u1|u2" has the base object "top" and the path {"u1", "u2"}.
//
// The separator of the path's text form is not copied: it must outlive the object, and equality goes by its address.
// Empty elements of a path text are dropped.
class DCL_EXPORT DCL_HIER_OBJECT_STRING_REP : public DCL_STRING_REP_INTERFACE {
public:
    // "|", at one address for the whole process.
    static const char* const default_hier_separator;

    DCL_HIER_OBJECT_STRING_REP() = default;
    DCL_HIER_OBJECT_STRING_REP(const DCL_HIER_OBJECT_STRING_REP& other);
    DCL_HIER_OBJECT_STRING_REP& operator=(const DCL_HIER_OBJECT_STRING_REP&) = default;

    // An empty identifier is an internal error.
    explicit DCL_HIER_OBJECT_STRING_REP(const std::string& id_text, const char* sep = default_hier_separator);
    explicit DCL_HIER_OBJECT_STRING_REP(const DCL_STRING_ID& id, const char* sep = default_hier_separator);

    DCL_HIER_OBJECT_STRING_REP(DCL_OBJECT_TYPE type, const std::string& base_object, const std::string& path_text,
                               const char* sep = default_hier_separator);
    DCL_HIER_OBJECT_STRING_REP(DCL_OBJECT_TYPE type, const std::string& base_object,
                               const std::vector<std::string>& path, const char* sep = default_hier_separator);

    // Unlike compare, this tells separators apart.
    bool operator==(const DCL_HIER_OBJECT_STRING_REP& other) const;
    using DCL_STRING_REP_INTERFACE::operator==;

    DCL_OBJECT_TYPE get_object_type() const override { return m_object_type; }

    // Has the base object and, unless it is empty, the path's text as segments. Empty for a default object.
    DCL_STRING_ID get_string_id() const override;

    // By object type, then base object, then path.
    int compare(const DCL_STRING_REP_INTERFACE* other) const override;

    const std::string& get_base_object() const { return m_base_object; }
    const std::vector<std::string>& get_path() const { return m_path; }

    // The path joined with the given separator, or with the object's own when that is null.
    std::string get_path_name(const char* sep = nullptr) const;

    // The instance that holds this object. A default object, or an empty identifier, when the base object holds it.
    DCL_HIER_OBJECT_STRING_REP get_parent_instance() const;
    DCL_STRING_ID get_parent_instance_string_id() const;

    // Each step makes this an object of the given type. It returns false and changes nothing when there is no such
    // step: only modules and instances have children, a module has no siblings, and a child or sibling has a name.
    // Asking any other object without a path for a sibling is an internal error.
    bool to_parent(DCL_OBJECT_TYPE type);
    bool to_child(DCL_OBJECT_TYPE type, const std::string& name);
    bool to_descendant(DCL_OBJECT_TYPE type, const std::vector<std::string>& names);
    bool to_sibling(DCL_OBJECT_TYPE type, const std::string& name);

protected:
    uint64_t compute_hash() const override;

    // The segment at the index, which must exist, is the base object; those after it are the path's text.
    void initialize_base_and_path_from_id(const DCL_STRING_ID& id, uint64_t start_segment_idx);

    // A null separator and a name that is no type's are internal errors.
    void set_hier_separator(const char* sep);
    void set_object_type(const char* type_name);
    void set_path(const char* path_text);

private:
    void initialize_from_id(const DCL_STRING_ID& id);
    void finish_step(DCL_OBJECT_TYPE type);

    DCL_OBJECT_TYPE m_object_type;
    std::string m_base_object;
    std::vector<std::string> m_path;
    const char* m_hier_separator = default_hier_separator;
};
