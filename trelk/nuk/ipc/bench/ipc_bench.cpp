#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <ctime>
#include <thread>

#include "testing/benchmark.h"
#include "trelk/nuk/ipc/ipc_command.h"

namespace {

using namespace brenvox_testing;

constexpr const char* MANY_LINES =
    "yes 'A line of output, about as long as a tool would write it.' | head -c 200000000";

class IGNORING_RUNNER : public IPC_COMMAND {
    void process_line(const std::string& /*line*/) override {}
};

BENCHMARK_BODY running(const char* command, bool use_shell) {
    return [=](benchmark::State& state) {
        for (auto _ : state) {
            if (!IGNORING_RUNNER().run(command, "", use_shell)) {
                state.SkipWithError("the run failed");
            }
        }
    };
}

void read_bare(benchmark::State& state) {
    for (auto _ : state) {
        std::FILE* child = popen(MANY_LINES, "r");
        for (char chunk[1024]; read(fileno(child), chunk, sizeof chunk) > 0;) {
        }
        pclose(child);
    }
}

// The allowance for one run: three bare starts and 2 ms.
void spawn_thrice_and_pause(benchmark::State& state) {
    char program[] = "/bin/true";
    char* arguments[] = {program, nullptr};
    for (auto _ : state) {
        for (int i = 0; i < 3; ++i) {
            pid_t child = 0;
            posix_spawn(&child, program, nullptr, nullptr, arguments, environ);
            waitpid(child, nullptr, 0);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

double percent_of_a_processor_while_idle() {
    const std::clock_t before = std::clock();
    IGNORING_RUNNER().run("sleep 1");
    return 100.0 * static_cast<double>(std::clock() - before) / CLOCKS_PER_SEC;
}

const RATIO_CASE lines("200 MB of lines / bare 1024-byte reads", 1.5, running(MANY_LINES, true), read_bare);
const RATIO_CASE start("running /bin/true / (3 x posix_spawn + 2 ms)", 1, running("/bin/true", false),
                       spawn_thrice_and_pause);
const LIMIT_CASE idle("processor time beside an idle child", 2, "%", percent_of_a_processor_while_idle);

}  // namespace
