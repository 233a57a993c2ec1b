#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <ctime>
#include <stdexcept>
#include <thread>

#include "testing/benchmark.h"
#include "trelk/nuk/ipc/ipc_command.h"

namespace {

using namespace brenvox_testing;

constexpr const char* MANY_LINES =
    "yes 'A line of output, about as long as a tool would write it.' | head -c 200000000";

constexpr int64_t MANY_BYTES = 200'000'000;

// Counts what the child wrote. The runner hands over each line without its end, and last the unterminated rest.
class COUNTING_RUNNER : public IPC_COMMAND {
public:
    int64_t bytes() const { return m_bytes + m_lines - 1; }

private:
    void process_line(const std::string& line) override {
        m_bytes += std::ssize(line);
        ++m_lines;
    }

    int64_t m_bytes = 0;
    int64_t m_lines = 0;
};

BENCHMARK_BODY running(const char* command, bool use_shell, int64_t expected_bytes) {
    return [=](benchmark::State& state) {
        for (auto _ : state) {
            COUNTING_RUNNER runner;
            if (!runner.run(command, "", use_shell)) {
                state.SkipWithError("the run failed");
            }
            benchmark_check(state, runner.bytes() == expected_bytes, "the bytes of output read");
        }
    };
}

void read_bare(benchmark::State& state) {
    for (auto _ : state) {
        std::FILE* child = popen(MANY_LINES, "r");
        int64_t bytes = 0;
        char chunk[1024];
        for (ssize_t size = 0; (size = read(fileno(child), chunk, sizeof chunk)) > 0;) {
            bytes += size;
        }
        benchmark_check(state, pclose(child) == 0, "the child succeeds");
        benchmark_check(state, bytes == MANY_BYTES, "the bytes of output read");
    }
}

// What a user writes to run a program and read its output: one spawn with standard output on a pipe.
void spawn_with_a_pipe(benchmark::State& state) {
    char program[] = "/bin/true";
    char* arguments[] = {program, nullptr};
    for (auto _ : state) {
        int ends[2];
        if (pipe2(ends, O_CLOEXEC) != 0) {
            state.SkipWithError("no pipe");
            break;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, ends[1], STDOUT_FILENO);
        pid_t child = 0;
        const int started = posix_spawn(&child, program, &actions, nullptr, arguments, environ);
        posix_spawn_file_actions_destroy(&actions);
        close(ends[1]);
        for (char chunk[1024]; read(ends[0], chunk, sizeof chunk) > 0;) {
        }
        close(ends[0]);
        int status = -1;
        benchmark_check(state, started == 0 && waitpid(child, &status, 0) == child && status == 0, "the run succeeds");
    }
}

double percent_of_a_processor_while_idle() {
    const std::clock_t before = std::clock();
    if (!COUNTING_RUNNER().run("sleep 1")) {
        throw std::runtime_error("the idle child failed");
    }
    return 100.0 * static_cast<double>(std::clock() - before) / CLOCKS_PER_SEC;
}

const RATIO_CASE lines("200 MB of lines / bare 1024-byte reads", 1.5, running(MANY_LINES, true, MANY_BYTES), read_bare);
const RATIO_CASE start("running /bin/true / posix_spawn with a pipe", 1.5, running("/bin/true", false, 0),
                       spawn_with_a_pipe);
const LIMIT_CASE idle("processor time beside an idle child", 2, "%", percent_of_a_processor_while_idle);

}  // namespace
