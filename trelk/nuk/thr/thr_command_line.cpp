#include "trelk/nuk/thr/thr_command_line.h"

#include <algorithm>

namespace {

constexpr std::string_view BLANKS = " \t";

// Takes a run of backslashes off the front of `rest`, and with it a quote that the run makes ordinary.
void take_backslashes(std::string_view& rest, std::string& word) {
    const size_t count = std::min(rest.find_first_not_of('\\'), rest.size());
    rest.remove_prefix(count);
    if (!rest.starts_with('"')) {
        word.append(count, '\\');
        return;
    }
    word.append(count / 2, '\\');
    if (count % 2 == 1) {
        word += '"';
        rest.remove_prefix(1);
    }
}

std::string take_word(std::string_view& rest) {
    std::string word;
    bool quoted = false;
    while (!rest.empty() && (quoted || BLANKS.find(rest.front()) == std::string_view::npos)) {
        if (rest.starts_with('\\')) {
            take_backslashes(rest, word);
        } else if (quoted && rest.starts_with("\"\"")) {
            word += '"';
            rest.remove_prefix(2);
        } else if (rest.starts_with('"')) {
            quoted = !quoted;
            rest.remove_prefix(1);
        } else {
            word += rest.front();
            rest.remove_prefix(1);
        }
    }
    return word;
}

}  // namespace

std::vector<std::string> thr_split_command_line(std::string_view command_line) {
    std::vector<std::string> words;
    for (size_t start; (start = command_line.find_first_not_of(BLANKS)) != std::string_view::npos;) {
        command_line.remove_prefix(start);
        words.push_back(take_word(command_line));
    }
    return words;
}

std::string thr_quote_argument(std::string_view argument) {
    if (!argument.empty() && argument.find_first_of(" \t\"") == std::string_view::npos) {
        return std::string(argument);
    }
    std::string quoted(1, '"');
    size_t backslashes = 0;
    for (const char character : argument) {
        if (character == '"') {
            quoted.append(backslashes + 1, '\\');
        }
        backslashes = character == '\\' ? backslashes + 1 : 0;
        quoted += character;
    }
    return quoted.append(backslashes, '\\') + '"';
}

std::string thr_quote_for_shell(std::string_view argument) {
    std::string quoted(1, '\'');
    for (const char character : argument) {
        // A quote cannot stand inside single quotes: it ends them, stands escaped, and they begin again.
        quoted += character == '\'' ? std::string_view("'\\''") : std::string_view(&character, 1);
    }
    return quoted + '\'';
}

std::string thr_command_line_for_shell(std::string_view command_line) {
    std::string line;
    for (const std::string& word : thr_split_command_line(command_line)) {
        line += (line.empty() ? "" : " ") + thr_quote_for_shell(word);
    }
    return line;
}
