#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "tov/dcl/dcl_export.h"
#include "tov/dcl/error/dcl_result.h"
#include "tov/dcl/identifier/dcl_object_type.h"
#include "tov/dcl/text/dcl_util_string.h"

// Names one design object by its type and a list of segments, outermost first: "port::top::clk".
// In that text form a colon of a segment that stands before another colon or ends the segment has a backslash before
// it ("net::a\::b" for the one segment "a::b", "net::a\:::b" for "a:" and "b"), so that the text reads back into the
// same identifier. A segment that ends in backslashes, or has an odd run of them before such a colon, can still share
// its text with another identifier's.
// Several threads may read one identifier at once.
class DCL_EXPORT DCL_STRING_ID {
public:
    static constexpr const char* scope_separator = "::";
    static constexpr uint64_t s_scope_separator_length = std::string_view(scope_separator).size();

    DCL_STRING_ID() = default;

    // Never fails: a prefix that names no type gives UNKNOWN, and a text without "::" an empty identifier.
    explicit DCL_STRING_ID(const std::string& text);

    // The segments are taken as they are, in the order given.
    DCL_STRING_ID(DCL_OBJECT_TYPE type, const std::vector<std::string>& segments);
    DCL_STRING_ID(DCL_OBJECT_TYPE type, const std::string& first);
    DCL_STRING_ID(DCL_OBJECT_TYPE type, const std::string& first, const std::string& second);
    DCL_STRING_ID(DCL_OBJECT_TYPE type, const std::string& first, const std::string& second, const std::string& third);
    DCL_STRING_ID(DCL_OBJECT_TYPE type, const std::string& first, const std::vector<std::string>& rest);
    DCL_STRING_ID(DCL_OBJECT_TYPE type, const std::string& first, const std::string& second,
                  const std::vector<std::string>& rest);

    // The type named before the first "::". Unless null, `position` receives the index after that separator, or
    // std::string::npos when there is none.
    static DCL_OBJECT_TYPE parse_object_type(const std::string& text, uint64_t* position);

    DCL_OBJECT_TYPE get_object_type() const { return m_object_type; }
    void set_object_type(DCL_OBJECT_TYPE type) { m_object_type = type; }
    bool is_object_type(DCL_OBJECT_TYPE type) const { return m_object_type == type; }

    // Whether there are no segments, whatever the type.
    bool is_empty() const { return m_segments.empty(); }
    DCL_STRING_RANGE get_segments_range() const { return m_segments; }

    std::string get_object_name() const;  // "top::clk"
    std::string get_full_name() const;    // "port::top::clk"

    bool operator==(const DCL_STRING_ID& other) const { return equal_to(other, false); }
    bool equal_to(const DCL_STRING_ID& other, bool ignore_case) const;

    // By the number of the type, then segment by segment in byte order.
    bool operator<(const DCL_STRING_ID& other) const;

    // Fits in 32 bits and is the same in every process. It is computed on each call.
    uint64_t hash() const;

private:
    DCL_OBJECT_TYPE m_object_type;
    std::vector<std::string> m_segments;
};

// Writes the full name.
DCL_EXPORT std::ostream& operator<<(std::ostream& stream, const DCL_STRING_ID& id);

// Parses a user's text. It must name the required type, or any known type when that is UNKNOWN.
DCL_EXPORT DCL_RESULT<DCL_STRING_ID> dcl_create_string_id_or_error(std::string_view text,
                                                                   DCL_OBJECT_TYPE required_type);
