// The baseline of the download benchmarks as a whole program, so that it is started and timed the same way as the
// programs it is compared with: downloads every URL given into the current directory, under the URL's last segment,
// with libcurl alone and a thread a file.
//
//     bare_download URL...
//     bare_download --help      starts libcurl and prints the usage: the start-up of a program on libcurl alone
//
// Exits with 1 when a download fails.
#include <atomic>
#include <cstdio>
#include <list>
#include <string>
#include <string_view>
#include <thread>

#include "trelk/nuk/curl/bench/bare_download.h"

int main(int argc, char** argv) {
    if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
        std::fputs("bare_download: libcurl does not start\n", stderr);
        return 1;
    }
    const bool help = argc == 2 && std::string_view(argv[1]) == "--help";
    if (argc < 2 || help) {
        std::fputs("usage: bare_download URL...\n", help ? stdout : stderr);
        curl_global_cleanup();
        return help ? 0 : 2;
    }
    std::atomic<int> failed = 0;
    {
        std::list<std::jthread> threads;
        for (int i = 1; i < argc; ++i) {
            const std::string url = argv[i];
            const std::string name = url.substr(url.rfind('/') + 1);
            threads.emplace_back([&failed, url, name] {
                if (name.empty() || !bare_download(url, name)) {
                    std::fprintf(stderr, "bare_download: %s failed\n", url.c_str());
                    ++failed;
                }
            });
        }
    }
    curl_global_cleanup();
    return failed == 0 ? 0 : 1;
}
