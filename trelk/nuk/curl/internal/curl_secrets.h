// Keeps passwords and cookies out of what is logged, shown or passed on.
#pragma once

#include <string>

// Masks the password of each URL, each JSON "password" string and each password= field of a form or query, whatever
// the letter case of the key ("Password", PASSWORD=).
std::string curl_mask_passwords(std::string text);

// For one line of libcurl's verbose output: also masks credentials and cookies.
std::string curl_mask_verbose_line(std::string line);

// The URL without its "user:password@".
std::string curl_without_user_info(std::string url);
