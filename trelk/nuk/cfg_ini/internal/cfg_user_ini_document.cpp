#include "trelk/nuk/cfg_ini/internal/cfg_user_ini_document.h"

#include <utility>
#include <vector>

#include "trelk/nuk/cfg_ini/internal/cfg_ini_syntax.h"
#include "trelk/nuk/cfg_ini/internal/cfg_user_ini_table.h"
#include "trelk/nuk/gen/text/gen_string.h"
#include "trelk/nuk/mem/mem_string.h"

namespace {

constexpr size_t SHORTEST_LINE = 3;

std::string folded(std::string text) {
    return stl_tolower(text);
}

std::string trimmed(const std::string& text) {
    return gen_remove_leading_and_trailing_white_spaces(text);
}

bool is_quoted(const std::string& text) {
    return text.size() > 2 && text.front() == '"' && text.back() == '"';
}

std::string decode_value(const std::string& text) {
    const std::string value = trimmed(text);
    return is_quoted(value) ? trimmed(value.substr(1, value.size() - 2)) : value;
}

// Reading takes one pair of quotes off, so a value with quotes of its own needs another.
std::string encode_value(const std::string& value) {
    return is_quoted(trimmed(value)) ? '"' + value + '"' : value;
}

}  // namespace

void CFG_USER_INI_DOCUMENT::read(std::istream& file) {
    std::string section;
    bool first = true;
    for (std::string line; cfg_read_line(file, line, first); first = false) {
        const size_t mark = line.find_first_of("[=");
        if (line.size() < SHORTEST_LINE || mark == std::string::npos) {
            continue;
        }
        if (line[mark] == '=') {
            if (!section.empty()) {
                insert({section, cfg_user_ini_current_name(trimmed(line.substr(0, mark))),
                        decode_value(line.substr(mark + 1))});
            }
        } else if (const size_t end = line.find(']', mark); end != std::string::npos) {
            section = line.substr(mark + 1, end - mark - 1);
            m_sections.try_emplace(folded(section), section);
        }
    }
}

std::string CFG_USER_INI_DOCUMENT::text() const {
    // The entries of a section need not be neighbours in the map: one section's name may begin another's.
    std::vector<std::string> blocks;
    std::map<std::string, size_t> block_of_section;
    for (const auto& [identity, entry] : m_entries) {
        if (entry.value.empty()) {
            continue;
        }
        const auto [block, is_new] = block_of_section.try_emplace(folded(entry.section), blocks.size());
        if (is_new) {
            blocks.push_back("\n[" + entry.section + "]\n");
        }
        blocks[block->second] += entry.key + " = " + encode_value(entry.value) + "\n";
    }

    std::string result;
    for (const std::string& block : blocks) {
        result += block;
    }
    for (const auto& [name, spelling] : m_sections) {
        if (!name.empty() && !block_of_section.contains(name)) {
            result += "\n[" + spelling + "]\n";
        }
    }
    return result;
}

bool CFG_USER_INI_DOCUMENT::has_section(const std::string& section) const {
    return m_sections.contains(folded(section));
}

std::optional<std::string> CFG_USER_INI_DOCUMENT::find(const std::string& section, const std::string& key) const {
    const auto found = m_entries.find(identity_of(section, key));
    return found != m_entries.end() ? std::optional(found->second.value) : std::nullopt;
}

void CFG_USER_INI_DOCUMENT::set(const std::string& section, const std::string& key, const std::string& value) {
    insert({section, key, value}).value = value;
}

CFG_USER_INI_DOCUMENT::IDENTITY CFG_USER_INI_DOCUMENT::identity_of(const std::string& section, const std::string& key) {
    return {folded(section + key), section.size()};
}

// Returns the entry that was there before, if any.
CFG_USER_INI_DOCUMENT::ENTRY& CFG_USER_INI_DOCUMENT::insert(ENTRY entry) {
    IDENTITY identity = identity_of(entry.section, entry.key);
    return m_entries.try_emplace(std::move(identity), std::move(entry)).first->second;
}
