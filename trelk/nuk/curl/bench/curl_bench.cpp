#include <curl/curl.h>

#include <atomic>
#include <fstream>
#include <list>
#include <thread>

#include "testing/benchmark.h"
#include "testing/files.h"
#include "testing/random_bytes.h"
#include "trelk/nuk/curl/bench/bare_download.h"
#include "trelk/nuk/curl/curl_downloader.h"
#include "trelk/nuk/curl/tests/servers_fixture.h"

namespace {

using namespace brenvox_testing;

constexpr int SMALL_FILES = 1000;
constexpr int WORKERS = 4;
constexpr int LOG_LINES = 100'000;

const NGINX& server() {
    static const NGINX running;
    return running;
}

std::string url_of(const std::string& name) {
    if (!file_exists(server().root() / name)) {
        write_file(server().root() / name, random_bytes(name == "large" ? 1 << 30 : 4096));
    }
    return server().url() + name;
}

// Each iteration gets the file's URL and an empty directory, which is checked and removed outside the timing: every
// file in it must hold the bytes that the server sent.
BENCHMARK_BODY fetching(const std::string& name, int files,
                        bool (*fetch)(const std::string&, const SCRATCH_DIRECTORY&)) {
    return [=](benchmark::State& state) {
        const std::string url = url_of(name);
        std::list<SCRATCH_DIRECTORY> directories;
        for (auto _ : state) {
            if (!fetch(url, directories.emplace_back())) {
                state.SkipWithError("a download failed");
            }
        }
        for (const SCRATCH_DIRECTORY& directory : directories) {
            const std::vector<std::string> names = list_directory(directory.path());
            benchmark_check(state, std::ssize(names) == files, "the number of files downloaded");
            for (const std::string& file : names) {
                benchmark_check(state, files_have_same_content(directory / file, server().root() / name),
                                "the bytes downloaded");
            }
        }
    };
}

template <int COUNT>
bool with_downloader(const std::string& url, const SCRATCH_DIRECTORY& directory) {
    CURL_DOWNLOADER downloader("", false, 10);
    for (int i = 0; i < COUNT; ++i) {
        downloader.add_file(url, directory / std::to_string(i), nullptr);
    }
    downloader.download_files(WORKERS, true);
    return downloader.downloads_status();
}

bool with_bare_download(const std::string& url, const SCRATCH_DIRECTORY& directory) {
    return bare_download(url, directory / "file");
}

bool with_curl_program(const std::string& url, const SCRATCH_DIRECTORY& directory) {
    return run_child({"curl", "-sf", "-o", directory / "file", url}).exit_code == 0;
}

// libcurl alone on as many workers, a new handle for every file as the downloader makes, or one handle a worker
// that keeps its connection. Like the downloader, and as libcurl asks of a program with threads, it leaves the
// handler of SIGPIPE alone, which it would otherwise set and restore around every call.
template <bool HANDLE_A_WORKER>
bool with_bare_libcurl(const std::string& url, const SCRATCH_DIRECTORY& directory) {
    std::atomic<int> next = 0;
    std::atomic<int> succeeded = 0;
    const auto work = [&] {
        CURL* kept = HANDLE_A_WORKER ? curl_easy_init() : nullptr;
        for (int i = 0; (i = next++) < SMALL_FILES;) {
            std::FILE* file = std::fopen((directory / std::to_string(i)).c_str(), "wbe");
            if (file == nullptr) {
                continue;  // counted as a file that failed
            }
            CURL* curl = HANDLE_A_WORKER ? kept : curl_easy_init();
            curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
            curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
            curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
            curl_easy_setopt(curl, CURLOPT_WRITEDATA, file);
            const bool transferred = curl_easy_perform(curl) == CURLE_OK;
            // Closed whatever the transfer did, so that a failed round leaks no file.
            succeeded += std::fclose(file) == 0 && transferred ? 1 : 0;
            if (!HANDLE_A_WORKER) {
                curl_easy_cleanup(curl);
            }
        }
        if (kept != nullptr) {
            curl_easy_cleanup(kept);
        }
    };
    std::list<std::jthread> workers;
    for (int i = 0; i < WORKERS; ++i) {
        workers.emplace_back(work);
    }
    workers.clear();
    return succeeded == SMALL_FILES;
}

// Both sides must leave a line for each call, ending in the formatted text.
void check_log(benchmark::State& state, const std::string& name) {
    std::ifstream log(name);
    int64_t lines = 0;
    std::string last;
    for (std::string line; std::getline(log, line); ++lines) {
        last = std::move(line);
    }
    benchmark_check(state, lines == state.iterations() * LOG_LINES, "a line for each call");
    benchmark_check(state, last.ends_with(" Downloaded file.bin, " + std::to_string(LOG_LINES - 1) + " bytes"),
                    "the text of the last line");
}

void log_lines(benchmark::State& state) {
    const SCRATCH_DIRECTORY directory;
    {
        CURL_LOGGER log(directory / "log", CURL_LOGGER::LEVEL_INFO);
        log.open();
        for (auto _ : state) {
            for (int i = 0; i < LOG_LINES; ++i) {
                log.info("Downloaded %s, %d bytes", "file.bin", i);
            }
        }
    }
    check_log(state, directory / "log");
}

void print_lines(benchmark::State& state) {
    const SCRATCH_DIRECTORY directory;
    std::FILE* log = std::fopen((directory / "log").c_str(), "a");
    for (auto _ : state) {
        for (int i = 0; i < LOG_LINES; ++i) {
            std::fprintf(log, "Wed Jan 02 02:03:55 1980 INFO: Downloaded %s, %d bytes\n", "file.bin", i);
            std::fflush(log);
        }
    }
    std::fclose(log);
    check_log(state, directory / "log");
}

const RATIO_CASE large("one file of 1 GiB / bare libcurl", 1.15, fetching("large", 1, with_downloader<1>),
                       fetching("large", 1, with_bare_download), ROUND_START::CACHE_WRITTEN_BACK);
// curl's own program loses only by its 16 KiB buffer; it stays as a peer.
const RATIO_CASE large_program("one file of 1 GiB / curl -o", 1.15, fetching("large", 1, with_downloader<1>),
                               fetching("large", 1, with_curl_program), ROUND_START::CACHE_WRITTEN_BACK);
const RATIO_CASE small("1000 small files on 4 workers / bare libcurl, a new handle a file", 1.15,
                       fetching("small", SMALL_FILES, with_downloader<SMALL_FILES>),
                       fetching("small", SMALL_FILES, with_bare_libcurl<false>), ROUND_START::CACHE_WRITTEN_BACK);
// The downloader makes a handle for every file; a kept handle keeps its connection too, which no new one can.
const RATIO_CASE small_kept("1000 small files on 4 workers / bare libcurl, one handle a worker", 2.5,
                            fetching("small", SMALL_FILES, with_downloader<SMALL_FILES>),
                            fetching("small", SMALL_FILES, with_bare_libcurl<true>), ROUND_START::CACHE_WRITTEN_BACK);
const RATIO_CASE lines("100,000 log lines / fprintf and fflush", 2.5, log_lines, print_lines);

}  // namespace
