#pragma once

#include <istream>
#include <map>
#include <optional>
#include <set>
#include <string>

// The contents of a preferences file. Sections and keys ignore letter case and keep the spelling they first had.
class CFG_USER_INI_DOCUMENT {
public:
    // Of two lines with the same key in one section the first counts.
    void read(std::istream& file);

    // The text of the file, without the keys whose value is empty.
    std::string text() const;

    // Whether the file that was read had such a section line.
    bool has_section(const std::string& section) const;

    std::optional<std::string> find(const std::string& section, const std::string& key) const;
    void set(const std::string& section, const std::string& key, const std::string& value);

private:
    struct ENTRY {
        std::string section;
        std::string key;
        std::string value;
    };

    ENTRY& insert(ENTRY entry);

    std::map<std::string, ENTRY> m_entries;  // by section + key, in lower case
    std::set<std::string> m_sections;        // in lower case
};
