#include <zlib.h>

#include <array>
#include <cstdio>
#include <stdexcept>

#include "testing/benchmark.h"
#include "testing/files.h"
#include "trelk/nuk/ytcl/interpreter/ytcl_eval.h"
#include "trelk/nuk/ytcl/interpreter/ytcl_interpreter.h"
#include "trelk/nuk/ytcl/objects/tests/sample_collections.h"

namespace {

using namespace brenvox_testing;

constexpr int ELEMENT_COUNT = 1'000'000;
constexpr size_t BINARY_FILE_SIZE = size_t{256} << 20;
constexpr int LINE_COUNT = 200'000;

void run(const std::string& script) {
    if (ytcl_tcl_eval(ytcl_get_interpreter(), script, false) != TCL_OK) {
        throw std::runtime_error(Tcl_GetStringResult(ytcl_get_interpreter()));
    }
}

BENCHMARK_BODY timed_script(void (*prepare)(), const char* script) {
    return [=](benchmark::State& state) {
        prepare();
        for (auto _ : state) {
            run(script);
        }
    };
}

void prepare_elements() {
    Tcl_Interp* interp = ytcl_get_interpreter();
    Tcl_SetVar2Ex(interp, "collection", nullptr, (new SAMPLE_OBJECT("numbers", ELEMENT_COUNT))->get_tcl_obj(), 0);
    run("set list {}; set sum 0; for {set i 0} {$i < " + std::to_string(ELEMENT_COUNT) +
        "} {incr i} {lappend list $i}");
}

void prepare_binary_file() {
    if (!file_exists("binary")) {
        write_file("binary", std::string(BINARY_FILE_SIZE, 'x'));
    }
}

void prepare_lines() {
    std::string text;
    for (int line = 0; line < LINE_COUNT; ++line) {
        text += "This is line " + std::to_string(line) + " of a report that is about as wide as most of them are.\n";
    }
    write_file("lines", text);
}

void plain_crc32(benchmark::State& state) {
    prepare_binary_file();
    std::array<Bytef, 32768> block;
    for (auto _ : state) {
        std::FILE* file = std::fopen("binary", "rb");
        uLong sum = 0;
        while (const size_t count = std::fread(block.data(), 1, block.size(), file)) {
            sum = crc32(sum, block.data(), static_cast<uInt>(count));
        }
        std::fclose(file);
        benchmark::DoNotOptimize(sum);
    }
}

const RATIO_CASE collection_loop("foreach_in_collection", 3,
                                 timed_script(prepare_elements,
                                              "foreach_in_collection x $collection {set sum [expr {$sum + $x}]}"),
                                 timed_script(prepare_elements, "foreach x $list {set sum [expr {$sum + $x}]}"));

const RATIO_CASE checksum("checksum", 1.2, timed_script(prepare_binary_file, "checksum binary"), plain_crc32);

const RATIO_CASE line_reading("read_large_file", 3, timed_script(prepare_lines, R"(
                                  read_large_file -open lines
                                  while {[read_large_file -good]} {set line [read_large_file -get]}
                                  read_large_file -close)"),
                              timed_script(prepare_lines, R"(
                                  set file [open lines]
                                  while {![eof $file]} {set line [gets $file]}
                                  close $file)"));

}  // namespace
