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

std::string variable(const char* name) {
    const char* value = Tcl_GetVar(ytcl_get_interpreter(), name, 0);
    return value != nullptr ? value : "";
}

std::string result() {
    return Tcl_GetStringResult(ytcl_get_interpreter());
}

// After the last run, `expected` must find the variable or the result that it looks at right.
BENCHMARK_BODY timed_script(void (*prepare)(), const char* script, bool (*expected)()) {
    return [=](benchmark::State& state) {
        prepare();
        for (auto _ : state) {
            run(script);
        }
        benchmark_check(state, expected(), "what the script computed");
    };
}

void prepare_binary_file();

uLong crc_of_binary_file() {
    prepare_binary_file();
    std::array<Bytef, 32768> block;
    std::FILE* file = std::fopen("binary", "rb");
    uLong sum = 0;
    while (const size_t count = std::fread(block.data(), 1, block.size(), file)) {
        sum = crc32(sum, block.data(), static_cast<uInt>(count));
    }
    std::fclose(file);
    return sum;
}

void prepare_elements() {
    Tcl_Interp* interp = ytcl_get_interpreter();
    Tcl_SetVar2Ex(interp, "collection", nullptr, (new SAMPLE_OBJECT("numbers", ELEMENT_COUNT))->get_tcl_obj(), 0);
    run("set list {}; for {set i 0} {$i < " + std::to_string(ELEMENT_COUNT) + "} {incr i} {lappend list $i}");
}

void prepare_binary_file() {
    if (!file_exists("binary")) {
        write_file("binary", std::string(BINARY_FILE_SIZE, 'x'));
    }
}

std::string line_text(int line);

void prepare_lines() {
    std::string text;
    for (int line = 0; line < LINE_COUNT; ++line) {
        text += line_text(line) + '\n';
    }
    write_file("lines", text);
}

void plain_crc32(benchmark::State& state) {
    prepare_binary_file();
    for (auto _ : state) {
        benchmark::DoNotOptimize(crc_of_binary_file());
    }
}

bool sum_of_elements() {
    return variable("sum") == std::to_string(int64_t{ELEMENT_COUNT} * (ELEMENT_COUNT - 1) / 2);
}

bool crc_of_file() {
    static const std::string expected = [] {
        char hex[24];
        std::snprintf(hex, sizeof hex, "%lX", crc_of_binary_file());
        return std::string(hex);
    }();
    return result() == expected;
}

std::string line_text(int line) {
    return "This is line " + std::to_string(line) + " of a report that is about as wide as most of them are.";
}

// The command is still good after the last line: one more -get finds the end and gives an empty text.
bool every_line_read() {
    return variable("count") == std::to_string(LINE_COUNT + 1) && variable("line").empty();
}

bool lines_counted() {
    return variable("count") == std::to_string(LINE_COUNT);
}

const RATIO_CASE collection_loop(
    "foreach_in_collection", 3,
    timed_script(prepare_elements, "set sum 0; foreach_in_collection x $collection {set sum [expr {$sum + $x}]}",
                 sum_of_elements),
    timed_script(prepare_elements, "set sum 0; foreach x $list {set sum [expr {$sum + $x}]}", sum_of_elements));

const RATIO_CASE checksum("checksum", 1.2, timed_script(prepare_binary_file, "checksum binary", crc_of_file),
                          plain_crc32);

const RATIO_CASE line_reading("read_large_file", 3,
                              timed_script(prepare_lines, R"(
                                  set count 0
                                  read_large_file -open lines
                                  while {[read_large_file -good]} {set line [read_large_file -get]; incr count}
                                  read_large_file -close)",
                                           every_line_read),
                              timed_script(prepare_lines, R"(
                                  set count 0
                                  set file [open lines]
                                  while {[gets $file line] >= 0} {incr count}
                                  close $file)",
                                           lines_counted));

}  // namespace
