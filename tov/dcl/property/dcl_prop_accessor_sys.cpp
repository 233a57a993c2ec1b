#include "tov/dcl/property/dcl_prop_accessor_sys.h"

#include <fmt/format.h>

#include "tov/dcl/dcl_check.h"
#include "tov/dcl/text/dcl_string_match.h"
#include "tov/dcl/text/dcl_util_string.h"

namespace {

constexpr const char* SEPARATOR = ":";

std::vector<std::string> split_name(const char* text) {
    std::vector<std::string> segments;
    dcl_split_handling_escaped_separator_str(text, SEPARATOR, /*skip_empty=*/true, segments);
    return segments;
}

void validate_segment(const std::string& name) {
    DCL_CHECK(!name.empty());
    DCL_CHECK_TEXT(name.find(SEPARATOR) == std::string::npos,
                   fmt::format("{} contains restricted character \"{}\".", name, SEPARATOR).c_str());
}

unsigned bit_of(DCL_PROP_FLAG flag) {
    using enum DCL_PROP_FLAG;
    DCL_CHECK(flag < FLAG_MAX);
    return 1U << static_cast<unsigned>(flag);
}

}  // namespace

DCL_PROP_NAME::DCL_PROP_NAME(const char* text) : DCL_PROP_NAME(split_name(text)) {}

DCL_PROP_NAME::DCL_PROP_NAME(std::vector<std::string> segments) : m_segments(std::move(segments)) {
    std::ranges::for_each(m_segments, validate_segment);
}

std::optional<DCL_PROP_NAME> DCL_PROP_NAME::tail() const {
    if (len() < 2) {
        return std::nullopt;
    }
    return DCL_PROP_NAME(std::vector(m_segments.begin() + 1, m_segments.end()));
}

bool DCL_PROP_NAME::operator==(const DCL_PROP_NAME& other) const {
    return dcl_fast_equal(/*case_sensitive=*/true, m_segments, other.m_segments);
}

DCL_PROP_FLAGS::DCL_PROP_FLAGS(std::initializer_list<DCL_PROP_FLAG> flags) {
    for (const DCL_PROP_FLAG flag : flags) {
        m_bits |= bit_of(flag);
    }
}

bool DCL_PROP_FLAGS::contains(DCL_PROP_FLAG flag) const {
    return (m_bits & bit_of(flag)) != 0;
}
