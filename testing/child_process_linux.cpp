#include "testing/child_process.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <system_error>
#include <utility>

#include "testing/wait_until.h"

namespace brenvox_testing {
namespace {

constexpr int CANNOT_START = 127;
constexpr int KILLED_BY_SIGNAL = 128;

void require(bool succeeded, const char* call) {
    if (!succeeded) {
        throw std::system_error(errno, std::generic_category(), call);
    }
}

std::FILE* open_nameless_file() {
    std::FILE* file = fdopen(memfd_create("child", MFD_CLOEXEC), "a+");
    require(file != nullptr, "memfd_create");
    return file;
}

std::string content_of(std::FILE* file) {
    std::string content;
    std::array<char, 16384> block{};
    ssize_t count = 0;
    while ((count = pread(fileno(file), block.data(), block.size(), std::ssize(content))) > 0) {
        content.append(block.data(), count);
    }
    return content;
}

[[noreturn]] void execute(const std::vector<std::string>& command) {
    std::vector<char*> arguments;
    for (const std::string& argument : command) {
        arguments.push_back(const_cast<char*>(argument.c_str()));
    }
    arguments.push_back(nullptr);
    execvp(arguments[0], arguments.data());
    std::perror(arguments[0]);
    _exit(CANNOT_START);
}

// noexcept: an exception must end the fork instead of unwinding into a second copy of the test.
[[noreturn]] void become_child(const std::function<void()>& body, const CHILD_OPTIONS& options) noexcept {
    setpgid(0, 0);
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (options.clear_environment) {
        clearenv();
    }
    for (const auto& [name, value] : options.environment) {
        setenv(name.c_str(), value.c_str(), 1);
    }
    if (!options.directory.empty() && chdir(options.directory.c_str()) != 0) {
        std::perror(options.directory.c_str());
        _exit(CANNOT_START);
    }
    body();
    std::fflush(nullptr);
    _exit(0);
}

bool ends_within(int id, std::chrono::milliseconds limit) {
    pollfd process{.fd = static_cast<int>(syscall(SYS_pidfd_open, id, 0)), .events = POLLIN, .revents = 0};
    require(process.fd >= 0, "pidfd_open");
    const bool ended = TEMP_FAILURE_RETRY(poll(&process, 1, static_cast<int>(limit.count()))) > 0;
    close(process.fd);
    return ended;
}

int reap(int id) {
    int status = 0;
    TEMP_FAILURE_RETRY(waitpid(id, &status, 0));
    return WIFEXITED(status) ? WEXITSTATUS(status) : KILLED_BY_SIGNAL + WTERMSIG(status);
}

}  // namespace

CHILD_PROCESS::CHILD_PROCESS(const std::vector<std::string>& command, const CHILD_OPTIONS& options)
    : CHILD_PROCESS([&command] { execute(command); }, options) {}

CHILD_PROCESS::CHILD_PROCESS(const std::function<void()>& body, const CHILD_OPTIONS& options)
    : m_out(open_nameless_file()), m_err(open_nameless_file()), m_time_limit(options.time_limit) {
    const CAPTURE input(open_nameless_file());
    std::fwrite(options.input.data(), 1, options.input.size(), input.get());
    std::rewind(input.get());
    std::fflush(nullptr);  // or the fork would write our buffered output again

    m_id = fork();
    require(m_id >= 0, "fork");
    if (m_id == 0) {
        dup2(fileno(input.get()), STDIN_FILENO);
        dup2(fileno(m_out.get()), STDOUT_FILENO);
        dup2(fileno(m_err.get()), STDERR_FILENO);
        become_child(body, options);
    }
    setpgid(m_id, m_id);  // both sides do it, since either may run first
}

CHILD_PROCESS::~CHILD_PROCESS() {
    if (m_id != 0) {
        kill(-m_id, SIGKILL);
        reap(m_id);
    }
}

bool CHILD_PROCESS::is_running() const {
    return m_id != 0 && !ends_within(m_id, {});
}

void CHILD_PROCESS::send_signal(int number) const {
    require(m_id != 0 && kill(m_id, number) == 0, "kill");
}

std::string CHILD_PROCESS::out() const {
    return content_of(m_out.get());
}

std::string CHILD_PROCESS::err() const {
    return content_of(m_err.get());
}

bool CHILD_PROCESS::wait_for_output(std::string_view text) const {
    const auto has_text = [&] { return out().find(text) != std::string::npos; };
    return wait_until([&] { return has_text() || !is_running(); }, m_time_limit) && has_text();
}

CHILD_RESULT CHILD_PROCESS::wait() {
    const bool timed_out = !ends_within(m_id, m_time_limit);
    if (timed_out) {
        kill(-m_id, SIGKILL);
    }
    const int exit_code = reap(std::exchange(m_id, 0));
    return {.exit_code = exit_code, .out = out(), .err = err(), .timed_out = timed_out};
}

CHILD_RESULT run_child(const std::vector<std::string>& command, const CHILD_OPTIONS& options) {
    return CHILD_PROCESS(command, options).wait();
}

CHILD_RESULT run_forked(const std::function<void()>& body, const CHILD_OPTIONS& options) {
    return CHILD_PROCESS(body, options).wait();
}

namespace {

int failures_so_far() {
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    int failures = 0;
    for (int part = 0; test != nullptr && part < test->result()->total_part_count(); ++part) {
        failures += test->result()->GetTestPartResult(part).failed() ? 1 : 0;
    }
    return failures;
}

}  // namespace

void expect_in_fork(const std::function<void()>& checks, const CHILD_OPTIONS& options) {
    const int before = failures_so_far();
    const CHILD_RESULT result = run_forked(
        [&] {
            checks();
            std::fflush(nullptr);
            _exit(failures_so_far() > before ? 1 : 0);
        },
        options);
    EXPECT_EQ(result.exit_code, 0) << "in a fork:\n" << result.out << result.err;
}

std::string output_of(const std::vector<std::string>& command, const CHILD_OPTIONS& options) {
    CHILD_RESULT result = run_child(command, options);
    if (result.exit_code != 0) {
        throw std::runtime_error(command[0] + " exited with " + std::to_string(result.exit_code) + ": " + result.err);
    }
    return std::move(result.out);
}

}  // namespace brenvox_testing
