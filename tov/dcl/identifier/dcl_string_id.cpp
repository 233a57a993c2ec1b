#include "tov/dcl/identifier/dcl_string_id.h"

#include <fmt/core.h>

#include <ostream>
#include <string_view>

#include "tov/dcl/identifier/internal/dcl_name_hash.h"
#include "tov/dcl/identifier/internal/dcl_object_type_names.h"
#include "tov/dcl/text/dcl_string_match.h"

namespace {

constexpr char ESCAPE = '\\';

// The segments of an object name. A "::" splits, unless an odd run of backslashes stands before it: then the last
// backslash makes its first colon part of the segment. A backslash before a lone colon that ends the text or comes
// before another backslash does the same, which is how a colon at a segment's end is written before a backslash or
// at the end of the name. Other backslashes are characters of the segment. Names written before colons at the edges
// were escaped read as they always did.
std::vector<std::string> split_segments(std::string_view text) {
    std::vector<std::string> segments(1);
    size_t backslashes = 0;  // right before the current character
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == ':') {
            const bool at_end = i + 1 == text.size();
            const bool pair = !at_end && text[i + 1] == ':';
            const bool escaped = backslashes > 0 && (pair ? backslashes % 2 == 1 : at_end || text[i + 1] == ESCAPE);
            if (escaped) {
                segments.back().back() = ':';
                backslashes = 0;
                continue;
            }
            if (pair) {
                segments.emplace_back();
                ++i;
                backslashes = 0;
                continue;
            }
        }
        segments.back() += c;
        backslashes = c == ESCAPE ? backslashes + 1 : 0;
    }
    return segments;
}

// Writes a backslash before each colon that the reader could take for one of a separator: one before another colon,
// and one that ends the segment, where the separator's colons follow. A colon between a backslash and another is
// escaped too, so that the backslash stays a character. Any other name is written as it always was.
void append_segment(std::string& text, std::string_view segment) {
    for (size_t i = 0; i < segment.size(); ++i) {
        if (segment[i] == ':') {
            const bool last = i + 1 == segment.size();
            const bool before_colon = !last && segment[i + 1] == ':';
            const bool between_backslashes = i > 0 && segment[i - 1] == ESCAPE && !last && segment[i + 1] == ESCAPE;
            if (last || before_colon || between_backslashes) {
                text += ESCAPE;
            }
        }
        text += segment[i];
    }
}

}  // namespace

DCL_STRING_ID::DCL_STRING_ID(const std::string& text) {
    uint64_t position = 0;
    m_object_type = parse_object_type(text, &position);
    if (position != std::string::npos) {
        m_segments = split_segments(std::string_view(text).substr(position));
    }
}

DCL_STRING_ID::DCL_STRING_ID(DCL_OBJECT_TYPE type, const std::vector<std::string>& segments)
    : m_object_type(type), m_segments(segments) {}

DCL_STRING_ID::DCL_STRING_ID(DCL_OBJECT_TYPE type, const std::string& first) : m_object_type(type), m_segments{first} {}

DCL_STRING_ID::DCL_STRING_ID(DCL_OBJECT_TYPE type, const std::string& first, const std::string& second)
    : m_object_type(type), m_segments{first, second} {}

DCL_STRING_ID::DCL_STRING_ID(DCL_OBJECT_TYPE type, const std::string& first, const std::string& second,
                             const std::string& third)
    : m_object_type(type), m_segments{first, second, third} {}

DCL_STRING_ID::DCL_STRING_ID(DCL_OBJECT_TYPE type, const std::string& first, const std::vector<std::string>& rest)
    : DCL_STRING_ID(type, first) {
    m_segments.insert(m_segments.end(), rest.begin(), rest.end());
}

DCL_STRING_ID::DCL_STRING_ID(DCL_OBJECT_TYPE type, const std::string& first, const std::string& second,
                             const std::vector<std::string>& rest)
    : DCL_STRING_ID(type, first, second) {
    m_segments.insert(m_segments.end(), rest.begin(), rest.end());
}

DCL_OBJECT_TYPE DCL_STRING_ID::parse_object_type(const std::string& text, uint64_t* position) {
    const size_t separator = text.find(scope_separator);
    const bool found = separator != std::string::npos;
    if (position) {
        *position = found ? separator + s_scope_separator_length : std::string::npos;
    }
    if (!found) {
        return DCL_OBJECT_TYPE::UNKNOWN;
    }
    return dcl_object_type_names().value_of({text.data(), separator}).value_or(DCL_OBJECT_TYPE::UNKNOWN);
}

std::string DCL_STRING_ID::get_object_name() const {
    std::string name;
    for (const std::string& segment : m_segments) {
        if (&segment != &m_segments.front()) {
            name += scope_separator;
        }
        append_segment(name, segment);
    }
    return name;
}

std::string DCL_STRING_ID::get_full_name() const {
    return std::string(dcl_object_type_names().name_of(m_object_type)) + scope_separator + get_object_name();
}

bool DCL_STRING_ID::equal_to(const DCL_STRING_ID& other, bool ignore_case) const {
    return m_object_type == other.m_object_type && dcl_fast_equal(!ignore_case, m_segments, other.m_segments);
}

bool DCL_STRING_ID::operator<(const DCL_STRING_ID& other) const {
    return m_object_type != other.m_object_type ? m_object_type < other.m_object_type : m_segments < other.m_segments;
}

uint64_t DCL_STRING_ID::hash() const {
    DCL_NAME_HASH hash(m_object_type);
    for (const std::string& segment : m_segments) {
        hash.add(segment);
    }
    return hash.value();
}

std::ostream& operator<<(std::ostream& stream, const DCL_STRING_ID& id) {
    return stream << id.get_full_name();
}

DCL_RESULT<DCL_STRING_ID> dcl_create_string_id_or_error(std::string_view text, DCL_OBJECT_TYPE required_type) {
    constexpr std::string_view SYNTAX =
        "Valid String IDs contain and object type and a series of components separated by \"::\"; for example, "
        "port::top::clk.";
    if (text.empty()) {
        return DCL_ERROR(
            "Invalid String ID.  Legal String IDs should contain an object type and a series of components separate "
            "by \"::\"; for example, port::top::clk.  Got an empty string instead.");
    }
    DCL_STRING_ID id{std::string(text)};
    const auto& names = dcl_object_type_names();
    if (required_type != DCL_OBJECT_TYPE::UNKNOWN && !id.is_object_type(required_type)) {
        return DCL_ERROR(
            fmt::format("String ID \"{}\" does not have the required object type.  {}  The object type is \"{}\", the "
                        "required object type was \"{}\".",
                        text, SYNTAX, names.name_of(id.get_object_type()), names.name_of(required_type)));
    }
    if (id.is_object_type(DCL_OBJECT_TYPE::UNKNOWN)) {
        return DCL_ERROR(fmt::format("String ID \"{}\" has an invalid object type.  {}  Valid object types are: {}.",
                                     text, SYNTAX, names.list_valid_names()));
    }
    return id;
}
