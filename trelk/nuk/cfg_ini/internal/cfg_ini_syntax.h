#pragma once

// The text forms of INI variables.

#include <istream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct CFG_INI_ITEM {
    std::string name;
    std::string value;
};

// Reads a line without its "\n" or "\r\n". False at the end of the file. The first line of a file also loses the
// UTF-8 byte-order mark that some editors put there, so that it does not become part of the first name. The line is
// taken as it comes, so a pipe is read as a file is.
bool cfg_read_line(std::istream& file, std::string& line, bool first = false);

// The item on one line of an INI file; nothing for a comment or a malformed line.
std::optional<CFG_INI_ITEM> cfg_parse_line(std::string_view line);

// The items of "a=1;b=2" or "a=1:b=2" that have both a name and a value.
std::vector<CFG_INI_ITEM> cfg_parse_inline_items(const std::string& text);
