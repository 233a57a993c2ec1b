#pragma once

#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace brenvox_testing {

struct CHILD_OPTIONS {
    std::map<std::string, std::string> environment{};  // added to the test's own
    std::string directory{};                           // the test's own when empty
    std::string input{};                               // the whole of standard input
    bool clear_environment = false;
    std::chrono::seconds time_limit{90};
};

struct CHILD_RESULT {
    int exit_code = 0;  // 128 + the signal for a killed child, 127 for a missing program
    std::string out;
    std::string err;
    bool timed_out = false;
};

// A running child in a process group of its own. The group is killed when the object dies, and the child with the
// thread that started it, so no server outlives its test.
class CHILD_PROCESS {
public:
    // Runs a program, looked up in PATH, without a shell.
    explicit CHILD_PROCESS(const std::vector<std::string>& command, const CHILD_OPTIONS& options = {});

    // Runs a function in a fork of this process, which exits with 0 when it returns. Other threads are not copied.
    explicit CHILD_PROCESS(const std::function<void()>& body, const CHILD_OPTIONS& options = {});

    ~CHILD_PROCESS();
    CHILD_PROCESS(const CHILD_PROCESS&) = delete;
    CHILD_PROCESS& operator=(const CHILD_PROCESS&) = delete;

    int id() const { return m_id; }
    bool is_running() const;
    void send_signal(int number) const;

    // What the child has written so far.
    std::string out() const;
    std::string err() const;

    // Waits until standard output holds the text. False when the child ends, or the time limit passes, without it.
    [[nodiscard]] bool wait_for_output(std::string_view text) const;

    // Waits for the end, killing the child at the time limit. Call it once.
    CHILD_RESULT wait();

private:
    struct CLOSE_FILE {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };
    using CAPTURE = std::unique_ptr<std::FILE, CLOSE_FILE>;

    // Nameless files, not pipes: a child never blocks on output that nobody reads.
    CAPTURE m_out;
    CAPTURE m_err;
    std::chrono::seconds m_time_limit;
    int m_id = 0;
};

CHILD_RESULT run_child(const std::vector<std::string>& command, const CHILD_OPTIONS& options = {});
CHILD_RESULT run_forked(const std::function<void()>& body, const CHILD_OPTIONS& options = {});

// Runs checks in a fork, where what they change stays (limits, the user, the current directory, a switch that nothing
// turns back). The failures that the checks add, and a crash, are the test's; the output of the fork shows with them.
void expect_in_fork(const std::function<void()>& checks, const CHILD_OPTIONS& options = {});

// The standard output of a program that must succeed; throws, with its error output, when it does not.
std::string output_of(const std::vector<std::string>& command, const CHILD_OPTIONS& options = {});

}  // namespace brenvox_testing
