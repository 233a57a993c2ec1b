#include "trelk/nuk/osi/osi_native_path.h"

#include <algorithm>
#include <cerrno>

#include "trelk/nuk/osi/internal/osi_current_directory.h"

namespace {

constexpr std::string_view LONG_PATH_PREFIX = R"(\\?\)";
constexpr std::string_view LONG_NETWORK_PREFIX = R"(\\?\UNC\)";
constexpr std::string_view BACKSLASH = "\\";
constexpr std::string_view BACKSLASH_STAND_IN = "\xEF\x81\x9C";  // U+F05C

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

void append_replacing(std::string& result, std::string_view text, std::string_view from, std::string_view to) {
    for (size_t found; (found = text.find(from)) != std::string_view::npos; text.remove_prefix(found + from.size())) {
        result.append(text.substr(0, found)).append(to);
    }
    result.append(text);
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
        append_replacing(path, name, BACKSLASH_STAND_IN, BACKSLASH);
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
    std::string directory = is_separator(text.front()) ? "/" : osi_native_current_directory();
    return directory.empty() ? std::string() : resolve(std::move(directory), text);
}

std::string osi_text_from_native(std::string_view native) {
    std::string text;
    append_replacing(text, native, BACKSLASH, BACKSLASH_STAND_IN);
    return text;
}
