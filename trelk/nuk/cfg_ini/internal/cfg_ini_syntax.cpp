#include "trelk/nuk/cfg_ini/internal/cfg_ini_syntax.h"

#include <sstream>
#include <utility>

#include "trelk/nuk/gen/text/gen_ascii.h"
#include "trelk/nuk/gen/text/gen_string.h"

namespace {

constexpr size_t SHORTEST_LINE = 3;

std::optional<CFG_INI_ITEM> split_at_equals_sign(std::string_view text) {
    const size_t equals = text.find('=');
    if (equals == std::string_view::npos) {
        return std::nullopt;
    }
    return CFG_INI_ITEM{std::string(text.substr(0, equals)), std::string(text.substr(equals + 1))};
}

std::string_view without_comment(std::string_view line) {
    bool quoted = false;
    for (size_t index = 0; index < line.size(); ++index) {
        if (line[index] == '"') {
            quoted = !quoted;
        } else if (!quoted && (line[index] == ';' || line[index] == '#')) {
            return line.substr(0, index);
        }
    }
    return line;
}

constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";

}  // namespace

bool cfg_read_line(std::istream& file, std::string& line, bool first) {
    if (!std::getline(file, line)) {
        return false;
    }
    if (line.ends_with('\r')) {
        line.pop_back();
    }
    if (first && line.starts_with(BYTE_ORDER_MARK)) {
        line.erase(0, BYTE_ORDER_MARK.size());
    }
    return true;
}

std::optional<CFG_INI_ITEM> cfg_parse_line(std::string_view line) {
    if (line.size() < SHORTEST_LINE) {
        return std::nullopt;
    }
    std::optional<CFG_INI_ITEM> item = split_at_equals_sign(without_comment(line));
    // "//" opens a comment only before the "="; in a value it may be part of a path.
    if (!item || item->name.find("//") != std::string::npos) {
        return std::nullopt;
    }
    std::erase_if(item->name, gen_ascii_isspace);
    item->value = gen_remove_leading_and_trailing_white_spaces(item->value);
    return item;
}

std::vector<CFG_INI_ITEM> cfg_parse_inline_items(const std::string& text) {
    const char separator = text.find(':') < text.find(';') ? ':' : ';';
    std::vector<CFG_INI_ITEM> items;
    std::istringstream pieces(text);
    for (std::string piece; std::getline(pieces, piece, separator);) {
        CFG_INI_ITEM item = split_at_equals_sign(piece).value_or(CFG_INI_ITEM());
        item.name = gen_remove_leading_and_trailing_spaces(item.name);
        item.value = gen_remove_leading_and_trailing_spaces(item.value);
        if (!item.name.empty() && !item.value.empty()) {
            items.push_back(std::move(item));
        }
    }
    return items;
}
