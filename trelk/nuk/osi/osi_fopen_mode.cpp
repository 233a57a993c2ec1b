#include "trelk/nuk/osi/internal/osi_fopen_mode.h"

#include <algorithm>
#include <boost/algorithm/string/predicate.hpp>
#include <locale>

#include "trelk/nuk/osi/osi_open_flags.h"

namespace {

struct LETTER {
    char letter;
    int sets;
    int clears;
    int conflicts;  // flags after which the letter is an error
};

constexpr LETTER LETTERS[] = {
    {'r', OSI_O_RDONLY, 0, OSI_O_ACCESS_MASK},
    {'w', OSI_O_WRONLY | OSI_O_CREAT | OSI_O_TRUNC, 0, OSI_O_ACCESS_MASK},
    {'a', OSI_O_WRONLY | OSI_O_CREAT | OSI_O_APPEND, 0, OSI_O_ACCESS_MASK},
    {'+', OSI_O_RDWR, OSI_O_WRONLY, OSI_O_RDWR},
    {'b', OSI_O_BINARY, 0, OSI_O_BINARY | OSI_O_TEXT},
    {'t', OSI_O_TEXT, 0, OSI_O_BINARY | OSI_O_TEXT},
    {'D', OSI_O_TEMPORARY, 0, OSI_O_TEMPORARY},
    {'N', OSI_O_NOINHERIT, 0, 0},
    {'R', OSI_O_RANDOM, 0, OSI_O_RANDOM | OSI_O_SEQUENTIAL},
    {'S', OSI_O_SEQUENTIAL, 0, OSI_O_RANDOM | OSI_O_SEQUENTIAL},
    {'T', OSI_O_SHORT_LIVED, 0, OSI_O_SHORT_LIVED},
};

constexpr std::pair<std::string_view, int> ENCODINGS[] = {
    {"UNICODE", OSI_O_WTEXT},
    {"UTF-8", OSI_O_U8TEXT},
    {"UTF-16LE", OSI_O_U16TEXT},
};

// Whether the text is the word, in any case, between blanks.
bool is_word(std::string_view text, std::string_view word) {
    text.remove_prefix(std::min(text.find_first_not_of(' '), text.size()));
    return boost::iequals(text.substr(0, text.find_last_not_of(' ') + 1), word, std::locale::classic());
}

// The flag for "ccs = <encoding>", or 0 for any other text.
int encoding_flag(std::string_view text) {
    const size_t equals = text.find('=');
    if (equals != std::string_view::npos && is_word(text.substr(0, equals), "ccs")) {
        for (const auto& [name, flag] : ENCODINGS) {
            if (is_word(text.substr(equals + 1), name)) {
                return flag;
            }
        }
    }
    return 0;
}

}  // namespace

OSI_FOPEN_MODE osi_parse_fopen_mode(std::string_view mode) {
    OSI_FOPEN_MODE result;
    const size_t comma = mode.find(',');
    for (const char letter : mode.substr(0, comma)) {
        const LETTER* row = std::ranges::find(LETTERS, letter, &LETTER::letter);
        if (row == std::end(LETTERS)) {
            continue;
        }
        result.is_valid = (result.flags & row->conflicts) == 0;
        result.flags = (result.flags & ~row->clears) | row->sets;
        if (!result.is_valid) {
            return result;
        }
    }
    if (comma != std::string_view::npos) {
        const int flag = encoding_flag(mode.substr(comma + 1));
        result.flags |= flag;
        result.is_valid = flag != 0;
    }
    return result;
}
