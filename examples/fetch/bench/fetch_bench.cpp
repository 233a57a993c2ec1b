#include <atomic>
#include <list>
#include <stdexcept>
#include <thread>

#include "testing/benchmark.h"
#include "testing/files.h"
#include "testing/random_bytes.h"
#include "trelk/nuk/curl/bench/bare_download.h"
#include "trelk/nuk/curl/tests/servers_fixture.h"

namespace {

using namespace brenvox_testing;

const std::vector<std::string> NAMES = {"a", "b", "c", "d", "e", "f"};

const NGINX& server() {
    static const NGINX running;
    return running;
}

// The URLs of six files of 128 MiB, between blanks.
const std::string& six_urls() {
    static const std::string urls = [] {
        std::string list;
        for (const std::string& name : NAMES) {
            write_file(server().root() / name, random_bytes(128 << 20));
            list += server().url() + name + ' ';
        }
        return list;
    }();
    return urls;
}

// Every file must arrive whole, under its own name, and nothing else.
void check_downloads(benchmark::State& state, const SCRATCH_DIRECTORY& directory) {
    benchmark_check(state, list_directory(directory.path()) == NAMES, "the files downloaded");
    for (const std::string& name : NAMES) {
        benchmark_check(state, files_have_same_content(directory / name, server().root() / name),
                        "the bytes downloaded");
    }
}

// Every program, ours and the baselines, is started the same way: through sh, in an empty directory.
std::string run_in_empty_directory(const std::string& script, const SCRATCH_DIRECTORY& directory) {
    return output_of({"sh", "-ec", script}, {.environment = {{"URLS", six_urls()},
                                                             {"FETCH", staged_file("fetch_example")},
                                                             {"BARE", staged_file("bare_download")}},
                                             .directory = directory.path()});
}

BENCHMARK_BODY downloading_with(const std::string& script) {
    return [script](benchmark::State& state) {
        six_urls();
        std::list<SCRATCH_DIRECTORY> directories;  // removed outside the timing
        for (auto _ : state) {
            run_in_empty_directory(script, directories.emplace_back());
        }
        for (const SCRATCH_DIRECTORY& directory : directories) {
            check_downloads(state, directory);
        }
    };
}

// The same libcurl downloads, a thread a file, inside this process: no program to start. It flatters the baseline by
// the start-up of a program, and stays as a row for a reader who wants the transfers alone.
void downloading_in_this_process(benchmark::State& state) {
    static const CURLcode initialized = curl_global_init(CURL_GLOBAL_DEFAULT);
    benchmark_check(state, initialized == CURLE_OK, "libcurl starts");
    six_urls();
    std::list<SCRATCH_DIRECTORY> directories;
    for (auto _ : state) {
        const SCRATCH_DIRECTORY& directory = directories.emplace_back();
        std::atomic<int> succeeded = 0;
        {
            std::list<std::jthread> threads;
            for (const std::string& name : NAMES) {
                threads.emplace_back(
                    [&, name] { succeeded += bare_download(server().url() + name, directory / name); });
            }
        }
        benchmark_check(state, succeeded == std::ssize(NAMES), "every download succeeds");
    }
    for (const SCRATCH_DIRECTORY& directory : directories) {
        check_downloads(state, directory);
    }
}

constexpr int SMALL_FILES = 1000;
constexpr int SMALL_FILE_SIZE = 4096;

// The URLs of 1000 files of 4 KiB, between blanks.
const std::string& small_urls() {
    static const std::string urls = [] {
        std::string list;
        for (int i = 0; i < SMALL_FILES; ++i) {
            const std::string name = "s" + std::to_string(i);
            write_file(server().root() / name, random_bytes(SMALL_FILE_SIZE, i));
            list += server().url() + name + ' ';
        }
        return list;
    }();
    return urls;
}

// Both programs on the same 1000 small files, each started through sh in an empty directory, a new handle a file.
BENCHMARK_BODY downloading_small_files_with(const std::string& script) {
    return [script](benchmark::State& state) {
        small_urls();
        std::list<SCRATCH_DIRECTORY> directories;
        for (auto _ : state) {
            const SCRATCH_DIRECTORY& directory = directories.emplace_back();
            output_of({"sh", "-ec", script}, {.environment = {{"URLS", small_urls()},
                                                              {"FETCH", staged_file("fetch_example")},
                                                              {"BARE", staged_file("bare_download")}},
                                              .directory = directory.path()});
        }
        for (const SCRATCH_DIRECTORY& directory : directories) {
            benchmark_check(state, std::ssize(list_directory(directory.path())) == SMALL_FILES,
                            "the number of files downloaded");
            for (int i = 0; i < SMALL_FILES; i += 97) {
                const std::string name = "s" + std::to_string(i);
                benchmark_check(state, files_have_same_content(directory / name, server().root() / name),
                                "the bytes downloaded");
            }
        }
    };
}

// A program given `count` URLs whose last one repeats the first one's name must refuse them all before any transfer,
// and say which name. The URLs are made by seq inside the script, the same way for both programs; the larger stack
// limit lets 100,000 of them through exec.
BENCHMARK_BODY refusing_urls_with(const std::string& program, int count) {
    const std::string script = "ulimit -s 65536; " + program + " $(seq -f http://127.0.0.1:1/f%.0f " +
                               std::to_string(count) + ") http://127.0.0.1:1/f1 2>&1 | grep -c 'saved as f1$'";
    return [script](benchmark::State& state) {
        std::string output;
        for (auto _ : state) {
            output = output_of({"sh", "-c", script}, {.environment = {{"FETCH", staged_file("fetch_example")},
                                                                      {"BARE", staged_file("bare_download")}}});
        }
        benchmark_check(state, output == "1\n", "the repeated name refused");
    };
}

// A program's start and end with nothing to do: both print their usage and exit.
BENCHMARK_BODY starting(const std::string& script, const std::string& expected) {
    return [=](benchmark::State& state) {
        std::string output;
        for (auto _ : state) {
            output = run_in_empty_directory(script, {});
        }
        benchmark_check(state, output.find(expected) != std::string::npos, "the usage printed");
    };
}

double peak_megabytes(const std::string& program) {
    const SCRATCH_DIRECTORY directory;
    const std::string peak =
        run_in_empty_directory("/usr/bin/time -f %M " + program + " $URLS 2>&1 >/dev/null", directory);
    bool whole = true;
    for (const std::string& name : NAMES) {
        whole = whole && files_have_same_content(directory / name, server().root() / name);
    }
    if (!whole) {
        throw std::runtime_error("the files downloaded are not those served");
    }
    return std::stod(peak.substr(peak.find_last_of('\n', peak.size() - 2) + 1)) / 1000;
}

const RATIO_CASE six_files_bare("six files of 128 MiB / bare libcurl, a thread a file", 1,
                                downloading_with("$FETCH --jobs 6 $URLS"), downloading_with("$BARE $URLS"),
                                ROUND_START::CACHE_WRITTEN_BACK);
const RATIO_CASE six_files_in_process("six files of 128 MiB / bare libcurl inside the benchmark, a thread a file", 1,
                                      downloading_with("$FETCH --jobs 6 $URLS"), downloading_in_this_process,
                                      ROUND_START::CACHE_WRITTEN_BACK);
const RATIO_CASE six_files("six files of 128 MiB / best of curl -Z, aria2c, six wget", 1,
                           downloading_with("$FETCH --jobs 6 $URLS"),
                           {downloading_with("curl -sfZ --parallel-immediate --remote-name-all $URLS"),
                            downloading_with("aria2c -q -j6 -Z $URLS"),
                            downloading_with("echo $URLS | xargs -n1 -P6 wget -q")},
                           ROUND_START::CACHE_WRITTEN_BACK);
const RATIO_CASE start_up("start and end a program / bare libcurl", 1.8, starting("$FETCH --help", "--jobs"),
                          starting("$BARE --help", "usage"));
const RATIO_CASE small_files(
    "1000 small files on 4 workers, whole programs / bare libcurl program, a new handle a file", 1.15,
    downloading_small_files_with("$FETCH --jobs 4 $URLS"), downloading_small_files_with("$BARE --jobs 4 $URLS"),
    ROUND_START::CACHE_WRITTEN_BACK);
const RATIO_CASE refuse_10k("refuse 10,000 URLs, the last repeating a name / bare libcurl program", 2,
                            refusing_urls_with("$FETCH", 10'000), refusing_urls_with("$BARE", 10'000));
const RATIO_CASE refuse_100k("refuse 100,000 URLs, the last repeating a name / bare libcurl program", 2,
                             refusing_urls_with("$FETCH", 100'000), refusing_urls_with("$BARE", 100'000));
const OWN_RATIO_CASE refuse_growth("refuse ten times the URLs (100,000)", "at one tenth", 10,
                                   refusing_urls_with("$FETCH", 100'000), refusing_urls_with("$FETCH", 10'000));
const LIMIT_CASE memory("memory for six files of 128 MiB", 24, "MB", [] { return peak_megabytes("$FETCH --jobs 6"); });
const LIMIT_CASE bare_memory("memory for six files of 128 MiB, bare libcurl", 24, "MB",
                             [] { return peak_megabytes("$BARE"); });

}  // namespace
