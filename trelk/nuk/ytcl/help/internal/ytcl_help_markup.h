// Readers of the markup of help files; docs/nuk_ytcl.md describes it. Each takes the file's lines, one by one.
#pragma once

#include <string>

#include "trelk/nuk/ytcl/help/ytcl_help_files.h"

// The lines from "<name>" to "</name>", with any number of angle brackets.
class YTCL_MARKED_REGION {
public:
    YTCL_MARKED_REGION(size_t bracket_count, const std::string& name, bool ignores_case = true);

    // Whether the line is one of the two markers, which then enters or leaves the region.
    bool take_marker(const std::string& line);

    bool is_inside() const { return m_inside; }

private:
    bool matches(const std::string& line, const std::string& marker) const;

    std::string m_start;
    std::string m_end;
    bool m_ignores_case;
    bool m_inside = false;
};

// Follows the list of versions and the block of the version that is to be shown.
class YTCL_VERSION_FILTER {
public:
    // Without a current version the greatest listed one is shown. A current version that is not listed stands for the
    // greatest listed one that satisfies it, as "package require" takes a version.
    explicit YTCL_VERSION_FILTER(const std::string& current_version);

    bool take_marker(const std::string& line);

    // Whether the line, which is no marker, names a version to choose from.
    bool take_listed_version(const std::string& line);

    bool is_inside() const { return m_block.is_inside(); }

    // The block has ended, and nothing after it counts.
    bool is_finished() const { return m_finished; }

private:
    const bool m_chooses_version;
    const std::string m_requested;  // empty unless it is a well-formed version
    bool m_exact_version_listed = false;
    std::string m_version;
    YTCL_MARKED_REGION m_list;
    YTCL_MARKED_REGION m_block;
    bool m_finished = false;
};

// Follows the sections that tell the kinds of a command's help apart.
class YTCL_SECTION_FILTER {
public:
    YTCL_SECTION_FILTER(YTCL_DISPLAY_MODE_ENUM mode, const std::string& argument);

    bool take_marker(const std::string& line);

    // Whether the mode shows a text line at this place.
    bool admits_text() const;

private:
    YTCL_DISPLAY_MODE_ENUM m_mode;
    YTCL_MARKED_REGION m_argument;
    YTCL_MARKED_REGION m_argument_help;
    YTCL_MARKED_REGION m_long_help;
    YTCL_MARKED_REGION m_usage;
    YTCL_MARKED_REGION m_quick_usage;
};
