#include <filesystem>
#include <string>

#include "testing/benchmark.h"
#include "testing/child_process.h"
#include "testing/scratch_directory.h"
#include "trelk/nuk/fio/fio_directory_iterator.h"
#include "trelk/nuk/fio/fio_file_system.h"

namespace {

using namespace brenvox_testing;
namespace fs = std::filesystem;

const std::string PATH_TEXT = "/home/user/projects/filter/./rtl/../build/output/top_level.sv";
const std::string FLAT_PATH_TEXT = "/home/user/projects/filter/build/output/top_level.sv";

std::string text_of(const FIO_PATH& path) {
    return path.access_fullpath();
}
std::string text_of(const fs::path& path) {
    return path.string();
}

// The text of the last result must be the expected one.
template <typename STEP>
BENCHMARK_BODY repeat(STEP step, std::string expected) {
    return [step, expected](benchmark::State& state) {
        for (auto _ : state) {
            benchmark::DoNotOptimize(step());
        }
        benchmark_check(state, text_of(step()) == expected, "the path made");
    };
}

// A scratch directory that a shell script has filled.
struct PREPARED_DIRECTORY : SCRATCH_DIRECTORY {
    explicit PREPARED_DIRECTORY(const std::string& script) { output_of({"sh", "-ec", script}, {.directory = path()}); }
};

template <typename COPY>
BENCHMARK_BODY copying(COPY copy) {
    return [copy](benchmark::State& state) {
        const PREPARED_DIRECTORY directory("head -c 256M /dev/urandom > source; sync source");
        for (auto _ : state) {
            if (!copy(directory / "source", directory / "target")) {
                state.SkipWithError("the copy failed");
            }
            state.PauseTiming();
            fs::remove(directory / "target");
            state.ResumeTiming();
        }
        benchmark_check(state,
                        copy(directory / "source", directory / "target") &&
                            files_have_same_content(directory / "source", directory / "target"),
                        "the bytes copied");
    };
}

const char* large_tree() {
    static const PREPARED_DIRECTORY tree(
        "for d in $(seq 100); do mkdir d$d; (cd d$d; seq -f file%g.v 999 | xargs touch); done");
    return tree.path().c_str();
}

template <typename ITERATOR>
void walk(benchmark::State& state) {
    const char* root = large_tree();
    int directories = 0;
    int entries = 0;
    for (auto _ : state) {
        directories = 0;
        entries = 0;
        for (ITERATOR entry(root), end; entry != end; ++entry) {
            directories += entry->is_directory() ? 1 : 0;
            ++entries;
        }
        benchmark::DoNotOptimize(directories);
    }
    benchmark_check(state, directories == 100 && entries == 100'000, "the entries walked");
}

const RATIO_CASE build_path("build a path", 2, repeat([] { return FIO_PATH(PATH_TEXT); }, PATH_TEXT),
                            repeat([] { return fs::path(PATH_TEXT); }, PATH_TEXT));

const RATIO_CASE flatten("flatten a path", 1.5,
                         repeat(
                             [original = FIO_PATH(PATH_TEXT)] {
                                 FIO_PATH path = original;
                                 path.flatten();
                                 return path;
                             },
                             FLAT_PATH_TEXT),
                         repeat([original = fs::path(PATH_TEXT)] { return original.lexically_normal(); },
                                FLAT_PATH_TEXT));

bool copy_with_fio(const std::string& source, const std::string& target) {
    return FIO_FILE_SYSTEM::copy(source, target, false, false);
}

bool copy_with_cp(const std::string& source, const std::string& target) {
    return run_child({"cp", source, target}).exit_code == 0 && run_child({"sync", target}).exit_code == 0;
}

const RATIO_CASE copy("copy 256 MB", 1.2, copying(copy_with_fio), copying(copy_with_cp));

const RATIO_CASE walk_tree("walk 100,000 entries", 1.5, walk<FIO_RECURSIVE_DIRECTORY_ITERATOR>,
                           walk<fs::recursive_directory_iterator>);

}  // namespace
