#include "trelk/nuk/gen/io/gen_private_profile.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "trelk/h/vystra_fstream.h"
#include "trelk/nuk/fio/fio_file_replacement.h"
#include "trelk/nuk/fio/fio_file_system.h"
#include "trelk/nuk/gen/text/gen_string.h"

namespace {

using LINES = std::vector<std::string>;  // without their line feeds; a carriage return stays

std::string trimmed(const std::string& text) {
    return gen_remove_leading_and_trailing_white_spaces(text);
}

bool same_name(const std::string& a, const std::string& b) {
    return gen_stricmp(trimmed(a).c_str(), trimmed(b).c_str()) == 0;
}

bool is_one_line(const char* text) {
    return text == nullptr || std::strpbrk(text, "\r\n") == nullptr;
}

// The name in a "[name]" line.
std::optional<std::string> section_name(const std::string& line) {
    const std::string text = trimmed(line);
    const size_t close = text.rfind(']');
    if (!text.starts_with('[') || close == std::string::npos) {
        return std::nullopt;
    }
    return text.substr(1, close - 1);
}

LINES::iterator find_section(LINES& lines, const std::string& section) {
    return std::ranges::find_if(lines, [&](const std::string& line) {
        const std::optional<std::string> name = section_name(line);
        return name && same_name(*name, section);
    });
}

LINES::iterator end_of_section(LINES& lines, LINES::iterator header) {
    return std::find_if(header + 1, lines.end(),
                        [](const std::string& line) { return section_name(line).has_value(); });
}

LINES::iterator find_key(LINES::iterator header, LINES::iterator end, const std::string& key) {
    return std::find_if(header + 1, end, [&](const std::string& line) {
        const size_t equals = line.find('=');
        return equals != std::string::npos && same_name(line.substr(0, equals), key);
    });
}

void set_key(LINES& lines, const std::string& section, const std::string& key, const std::string& value) {
    const char* line_end = !lines.empty() && lines.front().ends_with('\r') ? "\r" : "";
    auto header = find_section(lines, section);
    if (header == lines.end()) {
        header = lines.insert(header, '[' + section + ']' + line_end);
    }
    auto end = end_of_section(lines, header);
    if (const auto entry = find_key(header, end, key); entry != end) {
        *entry = entry->substr(0, entry->find('=') + 1) + value + line_end;
        return;
    }
    while (trimmed(*(end - 1)).empty()) {
        --end;
    }
    lines.insert(end, key + '=' + value + line_end);
}

// A null key stands for the whole section.
void erase(LINES& lines, const std::string& section, const char* key) {
    const auto header = find_section(lines, section);
    if (header == lines.end()) {
        return;
    }
    const auto end = end_of_section(lines, header);
    if (key == nullptr) {
        lines.erase(header, end);
    } else if (const auto entry = find_key(header, end, key); entry != end) {
        lines.erase(entry);
    }
}

// What some editors put at the start of a UTF-8 file. It is kept out of the first line, so that it hides no section,
// and put back when the file is written.
constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";

// A missing file has no lines; one that cannot be read to its end gives nothing.
std::optional<LINES> read_lines(const char* file, bool& marked) {
    LINES lines;
    std::vystra_ifstream stream(file);
    for (std::string line; std::getline(stream, line);) {
        lines.push_back(line);
    }
    marked = !lines.empty() && lines.front().starts_with(BYTE_ORDER_MARK);
    if (marked) {
        lines.front().erase(0, BYTE_ORDER_MARK.size());
    }
    if (stream.is_open() ? stream.bad() : FIO_FILE_SYSTEM::exists(file)) {
        return std::nullopt;
    }
    return lines;
}

bool write_lines(const char* file, const LINES& lines, bool marked) {
    std::string text(marked ? BYTE_ORDER_MARK : "");
    for (const std::string& line : lines) {
        text.append(line).append("\n");
    }
    FIO_FILE_REPLACEMENT replacement(file);
    return replacement.write(text) && replacement.commit();
}

}  // namespace

int gen_writeprivateprofilestring(const char* section, const char* key, const char* value, const char* file) {
    if (section == nullptr || file == nullptr || !is_one_line(section) || !is_one_line(key) || !is_one_line(value)) {
        return 0;
    }
    bool marked = false;
    std::optional<LINES> lines = read_lines(file, marked);
    if (!lines) {
        return 0;
    }
    if (key != nullptr && value != nullptr) {
        set_key(*lines, section, key, value);
    } else {
        erase(*lines, section, key);
    }
    return write_lines(file, *lines, marked) ? 1 : 0;
}
