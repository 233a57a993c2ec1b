#include <fcntl.h>
#include <unistd.h>

#include "testing/benchmark.h"
#include "testing/files.h"
#include "testing/scratch_directory.h"
#include "trelk/nuk/osi/osi_sys.h"

namespace {

using namespace brenvox_testing;

// Every call must succeed; a status must give the file's size.
template <class CALL>
BENCHMARK_BODY on_a_file(CALL call) {
    return [call](benchmark::State& state) {
        const SCRATCH_DIRECTORY directory;
        const std::string path = directory / "design.txt";
        write_file(path, "text");
        bool succeeded = true;
        for (auto _ : state) {
            succeeded = call(path.c_str()) && succeeded;
        }
        benchmark_check(state, succeeded, "every call succeeds");
    };
}

struct stat status;

bool opened_and_closed(int descriptor) {
    return descriptor >= 0 && close(descriptor) == 0;
}

bool four_bytes(int result) {
    return result == 0 && status.st_size == 4;
}

const RATIO_CASE open_and_close("open and close", 1.5, on_a_file([](const char* path) {
                                    return opened_and_closed(osi_open(path, OSI_O_RDONLY, 0));
                                }),
                                on_a_file([](const char* path) { return opened_and_closed(open(path, O_RDONLY)); }));

const RATIO_CASE file_status("status", 1.5,
                             on_a_file([](const char* path) { return four_bytes(osi_status(path, &status)); }),
                             on_a_file([](const char* path) { return four_bytes(stat(path, &status)); }));

}  // namespace
