// Names of traits, the attributes that are kept for design objects: "category:group:name".
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>

#include "tov/dcl/dcl_enum_impl.h"
#include "tov/dcl/dcl_export.h"
#include "tov/dcl/error/dcl_result.h"

struct DCL_TRAIT_CATEGORY_BASE {
    enum VALUE : int32_t { INVALID, BASE, ASSIGNMENT, VKR, WEX, PELK, USER, REPORT, TEMPORARY, ZAX, HMB };
};

// In a trait name "VKR", "ZAX" and "HMB" are written in upper case and the others in lower case.
using DCL_TRAIT_CATEGORY = DCL_ENUM_IMPL<DCL_TRAIT_CATEGORY_BASE>;

// Several threads may read one name at once.
class DCL_EXPORT DCL_TRAIT_NAME {
public:
    DCL_TRAIT_NAME() = default;

    // Never fails: a text without a known category and two more parts gives the default name, which is invalid.
    // A ":" in the group needs a backslash before it; one in the base name does not.
    explicit DCL_TRAIT_NAME(const std::string& text);

    DCL_TRAIT_CATEGORY get_category() const { return m_category; }
    const std::string& get_group_str() const { return m_group; }
    const std::string& get_basename_str() const { return m_basename; }

    // The text form, in which nothing is escaped. Empty for an invalid name.
    std::string get_full_name_str() const;

    // Whether it has a category, a group and a base name.
    bool is_valid() const;

    // A quick order, not an alphabetical one: by category, then by the lengths of the two texts, then by their bytes.
    int compare(const DCL_TRAIT_NAME& other) const;
    bool operator==(const DCL_TRAIT_NAME& other) const { return compare(other) == 0; }
    bool operator<(const DCL_TRAIT_NAME& other) const { return compare(other) < 0; }

private:
    std::string m_basename;
    std::string m_group;
    DCL_TRAIT_CATEGORY m_category;
};

// Writes the three parts, of an invalid name too.
DCL_EXPORT std::ostream& operator<<(std::ostream& stream, const DCL_TRAIT_NAME& name);

DCL_EXPORT DCL_TRAIT_NAME dcl_create_trait_name(const std::string& text);

// Fails with DCL::ERRC::INVALID_TRAIT_NAME unless the text is a valid name.
DCL_EXPORT DCL_RESULT<DCL_TRAIT_NAME> dcl_create_trait_name_or_error(std::string_view text);
