#pragma once

#include <istream>
#include <map>
#include <optional>
#include <string>
#include <utility>

// The contents of a preferences file. Sections and keys ignore letter case and keep the spelling they first had.
class CFG_USER_INI_DOCUMENT {
public:
    // Of two lines with the same key in one section the first counts.
    void read(std::istream& file);

    // The text of the file, without the keys whose value is empty. A section that was read stays even when it is left
    // without keys, so that a release which had a section of its own still takes nothing over from an earlier one.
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

    // Section and key joined in lower case, which gives the order, and the length of the section, which keeps apart
    // two pairs that join to the same text.
    using IDENTITY = std::pair<std::string, size_t>;
    static IDENTITY identity_of(const std::string& section, const std::string& key);

    ENTRY& insert(ENTRY entry);

    std::map<IDENTITY, ENTRY> m_entries;
    std::map<std::string, std::string> m_sections;  // the spelling of each section line, by its name in lower case
};
