#include <cstdio>
#include <string>

#include "testing/benchmark.h"
#include "trelk/nuk/msg/message/msg_base.h"

namespace {

constexpr char PATH[] = "/home/user/project/db/top.map.odb";
constexpr char REASON[] = "Permission denied";

const std::string EXPECTED_TEXT =
    "Unable to read 4096 bytes of \"/home/user/project/db/top.map.odb\". Database error: Permission denied.";

// After the timing, one more call must give the text.
MSG_BASE filled() {
    MSG_BASE message;
    message.fill_args("Unable to read %2!d! bytes of \"%1!s!\". Database error: %3!s!./EMSG_READ", PATH, 4096, REASON);
    return message;
}

void fill_message(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(filled());
    }
    brenvox_testing::benchmark_check(state, filled().get_msg_text() == EXPECTED_TEXT, "the text of the message");
}

std::string printed() {
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, "Unable to read %d bytes of \"%s\". Database error: %s.", 4096, PATH, REASON);
    return buffer;
}

void print_both_texts(benchmark::State& state) {
    for (auto _ : state) {
        std::string text = printed();
        char buffer[256];
        std::snprintf(buffer, sizeof buffer, "%s %d %s ", PATH, 4096, REASON);
        std::string arguments = buffer;
        benchmark::DoNotOptimize(text);
        benchmark::DoNotOptimize(arguments);
    }
    brenvox_testing::benchmark_check(state, printed() == EXPECTED_TEXT, "the text of the message");
}

const brenvox_testing::RATIO_CASE fill_args("fill_args with three arguments", 4, fill_message, print_both_texts);

}  // namespace
