#include <fcntl.h>
#include <unistd.h>

#include "testing/benchmark.h"
#include "testing/files.h"
#include "testing/scratch_directory.h"
#include "trelk/nuk/osi/osi_sys.h"

namespace {

using namespace brenvox_testing;

template <class CALL>
BENCHMARK_BODY on_a_file(CALL call) {
    return [call](benchmark::State& state) {
        const SCRATCH_DIRECTORY directory;
        const std::string path = directory / "design.txt";
        write_file(path, "text");
        for (auto _ : state) {
            call(path.c_str());
        }
    };
}

struct stat status;

const RATIO_CASE open_and_close("open and close", 1.5,
                                on_a_file([](const char* path) { close(osi_open(path, OSI_O_RDONLY, 0)); }),
                                on_a_file([](const char* path) { close(open(path, O_RDONLY)); }));

const RATIO_CASE file_status("status", 1.5, on_a_file([](const char* path) { osi_status(path, &status); }),
                             on_a_file([](const char* path) { stat(path, &status); }));

}  // namespace
