#pragma once

#include <algorithm>
#include <string>
#include <string_view>

// The text with a final '/', which it gets when it has none. The empty text stays empty.
inline std::string gen_with_final_separator(const std::string& directory) {
    return directory.empty() || directory.ends_with('/') ? directory : directory + '/';
}

// A name from a caller or from data as the name of one file: each separator becomes '_', so that the file stays in the
// directory that it is meant for.
inline std::string gen_as_one_file_name(std::string_view name) {
    std::string file_name(name);
    std::ranges::replace_if(
        file_name, [](char c) { return c == '/' || c == '\\'; }, '_');
    return file_name;
}
