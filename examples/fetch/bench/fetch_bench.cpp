#include <list>

#include "testing/benchmark.h"
#include "testing/files.h"
#include "testing/random_bytes.h"
#include "trelk/nuk/curl/tests/servers_fixture.h"

namespace {

using namespace brenvox_testing;

// The URLs of six files of 128 MiB, between blanks.
const std::string& six_urls() {
    static NGINX server;
    static const std::string urls = [] {
        std::string list;
        for (const std::string name : {"a", "b", "c", "d", "e", "f"}) {
            write_file(server.root() / name, random_bytes(128 << 20));
            list += server.url() + name + ' ';
        }
        return list;
    }();
    return urls;
}

std::string run_in_empty_directory(const std::string& script, const SCRATCH_DIRECTORY& directory) {
    return output_of({"sh", "-ec", script},
                     {.environment = {{"URLS", six_urls()}, {"FETCH", staged_file("fetch_example")}},
                      .directory = directory.path()});
}

BENCHMARK_BODY downloading_with(const std::string& script) {
    return [script](benchmark::State& state) {
        six_urls();
        std::list<SCRATCH_DIRECTORY> directories;  // removed outside the timing
        for (auto _ : state) {
            run_in_empty_directory(script, directories.emplace_back());
        }
    };
}

double peak_megabytes() {
    return std::stod(run_in_empty_directory("/usr/bin/time -f %M $FETCH --jobs 6 $URLS 2>&1 >/dev/null", {})) / 1000;
}

const RATIO_CASE six_files("six files of 128 MiB / best of curl -Z, aria2c, six wget", 1,
                           downloading_with("$FETCH --jobs 6 $URLS"),
                           {downloading_with("curl -sfZ --parallel-immediate --remote-name-all $URLS"),
                            downloading_with("aria2c -q -j6 -Z $URLS"),
                            downloading_with("echo $URLS | xargs -n1 -P6 wget -q")});
const LIMIT_CASE memory("memory for six files of 128 MiB", 64, "MB", peak_megabytes);

}  // namespace
