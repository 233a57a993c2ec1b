#pragma once

#include <array>
#include <optional>
#include <string>

struct CURL_USER_KEY {
    std::array<unsigned char, 32> key;
    std::string owner;  // names the user and the machine
};

// The user's secret key, which is made first if `create` and there is none.
// Nothing when that fails, or when the key file is not the user's alone.
std::optional<CURL_USER_KEY> curl_user_key(bool create);
