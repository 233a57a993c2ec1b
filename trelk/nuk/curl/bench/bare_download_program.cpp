// The baseline of the download benchmarks as a whole program, so that it is started and timed the same way as the
// programs it is compared with: downloads every URL given into the current directory, under the URL's last segment,
// with libcurl alone and a new handle a file.
//
//     bare_download URL...              a thread a file
//     bare_download --jobs N URL...     N threads, which take the URLs in turn
//     bare_download --help              starts libcurl and prints the usage: the start-up of a program on libcurl alone
//
// As a careful program must, it refuses two URLs that would be saved under one name, before any transfer, with 2.
// Exits with 1 when a download fails.
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <list>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_set>
#include <vector>

#include "trelk/nuk/curl/bench/bare_download.h"

namespace {

int usage(bool asked) {
    std::fputs("usage: bare_download [--jobs N] URL...\n", asked ? stdout : stderr);
    curl_global_cleanup();
    return asked ? 0 : 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
        std::fputs("bare_download: libcurl does not start\n", stderr);
        return 1;
    }
    std::vector<std::string> urls(argv + 1, argv + argc);
    if (urls.size() == 1 && urls[0] == "--help") {
        return usage(true);
    }
    size_t jobs = 0;  // a thread a file
    if (urls.size() >= 2 && urls[0] == "--jobs") {
        jobs = std::strtoul(urls[1].c_str(), nullptr, 10);
        urls.erase(urls.begin(), urls.begin() + 2);
    }
    if (urls.empty()) {
        return usage(false);
    }
    std::vector<std::string> names;
    names.reserve(urls.size());
    std::unordered_set<std::string_view> seen;
    seen.reserve(urls.size());
    for (const std::string& url : urls) {
        names.push_back(url.substr(url.rfind('/') + 1));
    }
    for (const std::string& name : names) {
        if (!seen.insert(name).second) {
            std::fprintf(stderr, "bare_download: two URLs would both be saved as %s\n", name.c_str());
            curl_global_cleanup();
            return 2;
        }
    }
    std::atomic<int> failed = 0;
    const auto fetch_one = [&](size_t i) {
        if (names[i].empty() || !bare_download(urls[i], names[i])) {
            std::fprintf(stderr, "bare_download: %s failed\n", urls[i].c_str());
            ++failed;
        }
    };
    std::atomic<size_t> next = 0;
    {
        std::list<std::jthread> threads;
        for (size_t i = 0; i < (jobs == 0 ? urls.size() : std::min(jobs, urls.size())); ++i) {
            if (jobs == 0) {
                threads.emplace_back(fetch_one, i);
            } else {
                threads.emplace_back([&] {
                    for (size_t file = next++; file < urls.size(); file = next++) {
                        fetch_one(file);
                    }
                });
            }
        }
    }
    curl_global_cleanup();
    return failed == 0 ? 0 : 1;
}
