#pragma once

#include <map>
#include <string>
#include <vector>

struct FETCH_OPTIONS {
    std::string directory = ".";
    int jobs = 4;
    std::string proxy;
    std::string digest_file;
    std::vector<std::string> urls;
    bool help = false;
};

extern const char* const FETCH_USAGE;

// These throw std::invalid_argument with a text for the user.
FETCH_OPTIONS parse_options(int argc, const char** argv);
std::string file_name_of(const std::string& url);

// The digests of a file in md5sum's format, by file name.
std::map<std::string, std::string> read_digests(const std::string& path);
