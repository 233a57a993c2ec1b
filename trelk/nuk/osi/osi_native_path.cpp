#include "trelk/nuk/osi/osi_native_path.h"

#include <limits.h>

#include <algorithm>
#include <cerrno>
#include <vector>

#include "trelk/nuk/osi/internal/osi_current_directory.h"

namespace {

constexpr std::string_view LONG_PATH_PREFIX = R"(\\?\)";
constexpr std::string_view LONG_NETWORK_PREFIX = R"(\\?\UNC\)";
constexpr std::string_view BACKSLASH = "\\";
constexpr std::string_view BACKSLASH_STAND_IN = "\xEF\x81\x9C";  // U+F05C
constexpr std::string_view STAND_IN_MARK = "\xEF\x81\x9D";       // U+F05D

constexpr auto is_separator = [](char character) { return character == '/' || character == '\\'; };

bool starts_with_drive(std::string_view text) {
    return text.size() >= 3 && text[1] == ':' && is_separator(text[2]) &&
           ((text[0] >= 'A' && text[0] <= 'Z') || (text[0] >= 'a' && text[0] <= 'z'));
}

std::string_view without_prefix(std::string_view text) {
    if (text.starts_with(LONG_NETWORK_PREFIX)) {
        return text.substr(LONG_NETWORK_PREFIX.size() - 1);  // its last backslash is the root
    }
    return text.starts_with(LONG_PATH_PREFIX) ? text.substr(LONG_PATH_PREFIX.size()) : text;
}

size_t count_marks(std::string_view text) {
    size_t count = 0;
    for (; text.substr(count * STAND_IN_MARK.size()).starts_with(STAND_IN_MARK); ++count) {
    }
    return count;
}

void append_marks(std::string& result, size_t count) {
    for (; count > 0; --count) {
        result.append(STAND_IN_MARK);
    }
}

// A backslash would be taken for a separator, so it is listed as the stand-in followed by a mark. A text as a user
// has it, from the command line or a file dialog, may hold the stand-in itself, and must then reach that name, not
// one with a backslash. So the marks that follow a stand-in in a text count: an even number 2n, none included, stands
// for the stand-in itself followed by n marks, an odd number 2n + 1 for a backslash followed by n marks. A name
// without the stand-in and without a backslash is listed as it is.
void append_listed(std::string& result, std::string_view native) {
    while (!native.empty()) {
        const bool is_stand_in = native.starts_with(BACKSLASH_STAND_IN);
        if (!is_stand_in && native.front() != '\\') {
            result += native.front();
            native.remove_prefix(1);
            continue;
        }
        native.remove_prefix(is_stand_in ? BACKSLASH_STAND_IN.size() : 1);
        const size_t marks = count_marks(native);
        native.remove_prefix(marks * STAND_IN_MARK.size());
        result.append(BACKSLASH_STAND_IN);
        append_marks(result, 2 * marks + (is_stand_in ? 0 : 1));
    }
}

// The inverse of append_listed, for one name of a path text.
void append_native(std::string& result, std::string_view name) {
    for (size_t found; (found = name.find(BACKSLASH_STAND_IN)) != std::string_view::npos;) {
        result.append(name.substr(0, found));
        name.remove_prefix(found + BACKSLASH_STAND_IN.size());
        const size_t marks = count_marks(name);
        name.remove_prefix(marks * STAND_IN_MARK.size());
        result.append(marks % 2 == 1 ? BACKSLASH : BACKSLASH_STAND_IN);
        append_marks(result, marks / 2);
    }
    result.append(name);
}

// Most texts are absolute and plain, and can be taken as they are.
bool is_native(std::string_view text) {
    bool suspect = false;
    char previous = '\0';
    for (const char character : text) {
        suspect |= character == '\\' || character == BACKSLASH_STAND_IN.front() ||
                   (previous == '/' && (character == '/' || character == '.'));
        previous = character;
    }
    return text.front() == '/' && !suspect;
}

// The path has no final separator, so the root is "".
void follow(std::string& path, std::string_view name) {
    if (name == "..") {
        path.resize(path.empty() ? 0 : path.rfind('/'));
    } else if (!name.empty() && name != ".") {
        path += '/';
        append_native(path, name);
    }
}

std::string resolve(std::string directory, std::string_view text) {
    std::string path = directory == "/" ? std::string() : std::move(directory);
    path.reserve(path.size() + text.size() + 1);
    for (std::string_view rest = text; !rest.empty();) {
        const size_t length = std::ranges::find_if(rest, is_separator) - rest.begin();
        follow(path, rest.substr(0, length));
        rest.remove_prefix(std::min(length + 1, rest.size()));
    }
    if (path.empty() || is_separator(text.back())) {
        path += '/';
    }
    return path;
}

// For a current directory deeper than a whole name can reach: the kernel still takes names relative to it. "." and
// ".." are resolved as far as the text goes; those that climb above the current directory stay for the kernel.
std::string relative_to_current_directory(std::string_view text) {
    std::vector<std::string> names;
    size_t climbs = 0;
    for (std::string_view rest = text; !rest.empty();) {
        const size_t length = std::ranges::find_if(rest, is_separator) - rest.begin();
        const std::string_view name = rest.substr(0, length);
        rest.remove_prefix(std::min(length + 1, rest.size()));
        if (name == "..") {
            if (names.empty()) {
                ++climbs;
            } else {
                names.pop_back();
            }
        } else if (!name.empty() && name != ".") {
            names.emplace_back();
            append_native(names.back(), name);
        }
    }
    std::string path;
    for (; climbs > 0; --climbs) {
        path += "../";
    }
    for (const std::string& name : names) {
        path += name + '/';
    }
    if (path.empty()) {
        return is_separator(text.back()) ? "./" : ".";
    }
    if (!is_separator(text.back())) {
        path.pop_back();
    }
    return path;
}

}  // namespace

std::string osi_native_path(std::string_view text) {
    text = without_prefix(text);
    if (text.empty() || starts_with_drive(text) || text.find('\0') != std::string_view::npos) {
        errno = ENOENT;
        return {};
    }
    if (is_native(text)) {
        return std::string(text);
    }
    if (is_separator(text.front())) {
        return resolve("/", text);
    }
    std::string directory = osi_native_current_directory();
    if (directory.empty() && errno != ENAMETOOLONG) {
        return {};
    }
    std::string absolute = directory.empty() ? std::string() : resolve(std::move(directory), text);
    if (!absolute.empty() && absolute.size() < PATH_MAX) {
        return absolute;
    }
    return relative_to_current_directory(text);
}

std::string osi_text_from_native(std::string_view native) {
    std::string text;
    append_listed(text, native);
    return text;
}
