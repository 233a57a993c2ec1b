#include "tov/dcl/identifier/dcl_string_id.h"

#include <fmt/core.h>

#include <ostream>
#include <string_view>

#include "tov/dcl/identifier/internal/dcl_name_hash.h"
#include "tov/dcl/identifier/internal/dcl_object_type_names.h"
#include "tov/dcl/text/dcl_string_match.h"

namespace {

constexpr char ESCAPE = '\\';

// Whether a run of backslashes that ends at this place is one that the writer doubles: one that stands before "::", or
// before a lone colon that ends the text or comes before a backslash. Only there can a backslash be taken for an
// escape; anywhere else a backslash is a character of its segment, as names have always been written.
bool escapes_here(std::string_view text, size_t after_run) {
    if (after_run >= text.size() || text[after_run] != ':') {
        return false;
    }
    const size_t next = after_run + 1;
    return next == text.size() || text[next] == ':' || text[next] == ESCAPE;
}

// The segments of an object name. A "::" splits. In a run of backslashes that escapes_here, each pair is one backslash
// of the segment, and an odd one left over makes the colon after it part of the segment. Names written before
// backslashes were doubled read as they did wherever they were unambiguous: a single backslash before "::" still
// keeps its colon in the segment.
std::vector<std::string> split_segments(std::string_view text) {
    std::vector<std::string> segments(1);
    for (size_t i = 0; i < text.size();) {
        if (text[i] == ESCAPE) {
            const size_t end = text.find_first_not_of(ESCAPE, i);
            const size_t after_run = end == std::string_view::npos ? text.size() : end;
            const size_t run = after_run - i;
            if (!escapes_here(text, after_run)) {
                segments.back().append(run, ESCAPE);
                i = after_run;
                continue;
            }
            segments.back().append(run / 2, ESCAPE);
            i = after_run;
            if (run % 2 == 1) {
                segments.back() += ':';
                ++i;
            }
            continue;
        }
        if (text[i] == ':' && i + 1 < text.size() && text[i + 1] == ':') {
            segments.emplace_back();
            i += 2;
            continue;
        }
        segments.back() += text[i];
        ++i;
    }
    return segments;
}

// Writes a segment so that split_segments reads it back. A colon that ends the segment or stands before another
// colon is escaped with a backslash, since the reader could take it for one of a separator. A run of backslashes is
// doubled where the reader takes backslashes for escapes: before such a colon, before a colon that comes before a
// backslash, and at the end of a segment that a separator follows. Any other name is written as it always was.
void append_segment(std::string& text, std::string_view segment, bool last) {
    for (size_t i = 0; i < segment.size();) {
        const char c = segment[i];
        if (c == ESCAPE) {
            const size_t end = segment.find_first_not_of(ESCAPE, i);
            const size_t after_run = end == std::string_view::npos ? segment.size() : end;
            const bool doubled = after_run == segment.size() ? !last
                                 : segment[after_run] != ':'
                                     ? false
                                     : after_run + 1 == segment.size() || segment[after_run + 1] == ':' ||
                                           segment[after_run + 1] == ESCAPE;
            text.append((after_run - i) * (doubled ? 2 : 1), ESCAPE);
            i = after_run;
            continue;
        }
        if (c == ':' && (i + 1 == segment.size() || segment[i + 1] == ':')) {
            text += ESCAPE;
        }
        text += c;
        ++i;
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
        append_segment(name, segment, &segment == &m_segments.back());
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
