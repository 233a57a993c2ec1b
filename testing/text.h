#pragma once

#include <string>
#include <string_view>

namespace brenvox_testing {

// The text `count` times over; empty for a count below one.
inline std::string repeated(std::string_view text, int count) {
    std::string result;
    for (; count > 0; --count) {
        result += text;
    }
    return result;
}

}  // namespace brenvox_testing
