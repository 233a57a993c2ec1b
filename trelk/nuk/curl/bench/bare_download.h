#pragma once

#include <curl/curl.h>

#include <cstdio>
#include <memory>
#include <string>

// What a careful user of libcurl alone writes to download one file: the same 256 KiB receive buffer and file buffer
// as the downloader's, and nothing else. The benchmarks of the downloader and of the fetch example compare with it.
// Returns false when the transfer or the file fails. Safe to call from several threads at once once curl is
// initialized.
inline bool bare_download(const std::string& url, const std::string& file_name) {
    constexpr size_t BUFFER_SIZE = 256 * 1024;
    std::FILE* file = std::fopen(file_name.c_str(), "wbe");
    if (file == nullptr) {
        return false;
    }
    const std::unique_ptr<char[]> buffer = std::make_unique_for_overwrite<char[]>(BUFFER_SIZE);
    std::setvbuf(file, buffer.get(), _IOFBF, BUFFER_SIZE);
    CURL* curl = curl_easy_init();
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_BUFFERSIZE, static_cast<long>(BUFFER_SIZE));
    curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, file);
    const bool transferred = curl_easy_perform(curl) == CURLE_OK;
    curl_easy_cleanup(curl);
    return std::fclose(file) == 0 && transferred;
}
