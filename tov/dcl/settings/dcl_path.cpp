#include "tov/dcl/settings/dcl_path.h"

#include <boost/algorithm/string/join.hpp>
#include <ostream>

#include "tov/dcl/text/dcl_util_string.h"

namespace {

constexpr const char* SEPARATOR = ":";

}  // namespace

DCL_PATH DCL_PATH::create(std::string_view text) {
    DCL_PATH path;
    dcl_split_handling_escaped_separator_str(std::string(text).c_str(), SEPARATOR, /*skip_empty=*/true,
                                             path.m_segments);
    return path;
}

DCL_PATH& DCL_PATH::append(const DCL_PATH& other) {
    // By index, because `other` may be this path.
    for (size_t i = 0, count = other.length(); i < count; ++i) {
        m_segments.push_back(other.m_segments[i]);
    }
    return *this;
}

DCL_PATH& DCL_PATH::append(std::string_view segment) {
    m_segments.emplace_back(segment);
    return *this;
}

std::string DCL_PATH::get_separator() const {
    return SEPARATOR;
}

std::string DCL_PATH::to_string() const {
    return boost::join(m_segments, SEPARATOR);
}

std::string DCL_PATH::to_repr() const {
    return '{' + boost::join(m_segments, ", ") + '}';
}

std::ostream& operator<<(std::ostream& stream, const DCL_PATH& path) {
    return stream << path.to_string();
}
