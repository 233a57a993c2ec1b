#include "trelk/nuk/ytcl/help/internal/ytcl_help_markup.h"

#include "trelk/nuk/gen/text/gen_cstring.h"
#include "trelk/nuk/ytcl/packages/ytcl_versions.h"

namespace {

constexpr size_t ARGUMENT_BRACKETS = 2;
constexpr size_t SECTION_BRACKETS = 3;
constexpr size_t VERSION_BRACKETS = 4;

std::string marker(size_t bracket_count, const std::string& content) {
    return std::string(bracket_count, '<') + content + std::string(bracket_count, '>');
}

// A version that the comparison can read: the user's "01" or "99999999999", or such a line of a help file, is
// no version, and matches no block.
bool is_version_text(const std::string& text) {
    return !text.empty() && ytcl_is_valid_version(text.c_str());
}

// As Tcl's "package vsatisfies": the same major number, and not older.
bool satisfies(const std::string& version, const std::string& requested) {
    return ytcl_compare_versions(version.c_str(), requested.c_str(), true) == 0 &&
           ytcl_compare_versions(version.c_str(), requested.c_str(), false) >= 0;
}

}  // namespace

YTCL_MARKED_REGION::YTCL_MARKED_REGION(size_t bracket_count, const std::string& name, bool ignores_case)
    : m_start(marker(bracket_count, name)), m_end(marker(bracket_count, '/' + name)), m_ignores_case(ignores_case) {}

bool YTCL_MARKED_REGION::take_marker(const std::string& line) {
    const bool is_start = matches(line, m_start);
    if (!is_start && !matches(line, m_end)) {
        return false;
    }
    m_inside = is_start;
    return true;
}

bool YTCL_MARKED_REGION::matches(const std::string& line, const std::string& marker) const {
    return m_ignores_case ? gen_stricmp(line.c_str(), marker.c_str()) == 0 : line == marker;
}

YTCL_VERSION_FILTER::YTCL_VERSION_FILTER(const std::string& current_version)
    : m_chooses_version(current_version.empty()),
      m_requested(is_version_text(current_version) ? current_version : std::string()),
      m_version(current_version),
      m_list(VERSION_BRACKETS, "versions", false),
      m_block(VERSION_BRACKETS, current_version) {}

bool YTCL_VERSION_FILTER::take_marker(const std::string& line) {
    if (m_list.take_marker(line)) {
        return true;
    }
    if (m_version.empty() || !m_block.take_marker(line)) {
        return false;
    }
    m_finished = !m_block.is_inside();
    return true;
}

bool YTCL_VERSION_FILTER::take_listed_version(const std::string& line) {
    if (!m_list.is_inside()) {
        return false;
    }
    if (!m_chooses_version) {
        // A version that the file does not list is taken as "package require" takes it: "1" stands for the newest
        // 1.x. One that it lists stays.
        const bool is_better =
            !m_exact_version_listed && !m_requested.empty() && is_version_text(line) && satisfies(line, m_requested) &&
            (m_version == m_requested || ytcl_compare_versions(line.c_str(), m_version.c_str(), false) > 0);
        m_exact_version_listed |= line == m_requested;
        if (line == m_requested || is_better) {
            m_version = line;
            m_block = YTCL_MARKED_REGION(VERSION_BRACKETS, m_version);
        }
        return true;
    }
    if (is_version_text(line) &&
        (m_version.empty() || ytcl_compare_versions(line.c_str(), m_version.c_str(), false) > 0)) {
        m_version = line;
        m_block = YTCL_MARKED_REGION(VERSION_BRACKETS, m_version);
    }
    return true;
}

YTCL_SECTION_FILTER::YTCL_SECTION_FILTER(YTCL_DISPLAY_MODE_ENUM mode, const std::string& argument)
    : m_mode(mode),
      m_argument(ARGUMENT_BRACKETS, argument),
      m_argument_help(SECTION_BRACKETS, "argument_help_section"),
      m_long_help(SECTION_BRACKETS, "long_help_section"),
      m_usage(SECTION_BRACKETS, "usage_only_section"),
      m_quick_usage(SECTION_BRACKETS, "quick_usage_only_section") {}

bool YTCL_SECTION_FILTER::take_marker(const std::string& line) {
    return (m_argument_help.is_inside() && m_argument.take_marker(line)) || m_argument_help.take_marker(line) ||
           m_long_help.take_marker(line) || m_usage.take_marker(line) || m_quick_usage.take_marker(line);
}

bool YTCL_SECTION_FILTER::admits_text() const {
    switch (m_mode) {
        case YTCL_DISPLAY_ARGUMENT_HELP:
            return m_argument_help.is_inside() && m_argument.is_inside();
        case YTCL_DISPLAY_LONG_HELP:
            return !m_argument_help.is_inside() && !m_quick_usage.is_inside();
        case YTCL_DISPLAY_HELP:
            return !m_argument_help.is_inside() && !m_long_help.is_inside();
        case YTCL_DISPLAY_USAGE:
            return m_usage.is_inside();
        case YTCL_DISPLAY_QUICK_USAGE:
            return m_quick_usage.is_inside();
    }
    return false;
}
