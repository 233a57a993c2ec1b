#pragma once

#include <string>

// The text with a final '/', which it gets when it has none. The empty text stays empty.
inline std::string gen_with_final_separator(const std::string& directory) {
    return directory.empty() || directory.ends_with('/') ? directory : directory + '/';
}
