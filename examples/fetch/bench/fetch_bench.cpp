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
const LIMIT_CASE memory("memory for six files of 128 MiB", 24, "MB", [] { return peak_megabytes("$FETCH --jobs 6"); });
const LIMIT_CASE bare_memory("memory for six files of 128 MiB, bare libcurl", 24, "MB",
                             [] { return peak_megabytes("$BARE"); });

}  // namespace
