#pragma once

#include <boost/range/iterator_range_core.hpp>
#include <cstdint>
#include <initializer_list>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "tov/dcl/dcl_export.h"

// The names that lead from one node of a tree down to another, written "a:b:c".
class DCL_EXPORT DCL_PATH {
public:
    using SEGMENTS = std::vector<std::string>;

    DCL_PATH() = default;

    // Each text is one segment, whatever it holds.
    DCL_PATH(std::initializer_list<std::string_view> segments) : m_segments(segments.begin(), segments.end()) {}

    // Splits the text at every ":" that no backslash escapes, and drops empty segments.
    static DCL_PATH create(std::string_view text);

    // A text is appended as one segment: it is not split.
    DCL_PATH& append(const DCL_PATH& other);
    DCL_PATH& append(std::string_view segment);
    DCL_PATH& operator+=(const DCL_PATH& other) { return append(other); }
    DCL_PATH& operator+=(std::string_view segment) { return append(segment); }

    bool empty() const { return m_segments.empty(); }
    uint64_t length() const { return m_segments.size(); }
    boost::iterator_range<SEGMENTS::iterator> iter_range() { return m_segments; }
    boost::iterator_range<SEGMENTS::const_iterator> iter_range() const { return m_segments; }

    std::string get_separator() const;
    std::string to_string() const;  // "a:b", with nothing escaped
    std::string to_repr() const;    // "{a, b}"

    bool operator==(const DCL_PATH&) const = default;

private:
    SEGMENTS m_segments;
};

DCL_EXPORT std::ostream& operator<<(std::ostream& stream, const DCL_PATH& path);
