// One run of IPC_COMMAND: starting the child, reading it, and seeing it end.
#include <fmt/core.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <optional>
#include <thread>
#include <utility>

#include "trelk/nuk/cfg_ini/cfg_ini_reader.h"
#include "trelk/nuk/ipc/internal/ipc_check.h"
#include "trelk/nuk/ipc/internal/ipc_command_state.h"
#include "trelk/nuk/ipc/internal/ipc_debug.h"
#include "trelk/nuk/ipc/internal/ipc_live_runners.h"
#include "trelk/nuk/ipc/internal/ipc_messages.h"
#include "trelk/nuk/ipc/internal/ipc_partition_dealer.h"
#include "trelk/nuk/ipc/ipc_global_state.h"
#include "trelk/nuk/msg/message/msg_error_message.h"
#include "trelk/nuk/thr/thr_command_line.h"
#include "trelk/nuk/thr/thr_process_result.h"
#include "trelk/nuk/thr/thr_pump.h"
#include "trelk/nuk/thr/thr_thread.h"

namespace {

using namespace std::chrono_literals;
using CLOCK = std::chrono::steady_clock;

constexpr int DEFAULT_CHUNK_SIZE = 1024;
constexpr size_t READ_SIZE = 64 * 1024;  // a whole pipe, handed on chunk by chunk
constexpr int MAX_PUMPED_MESSAGES = 250;
constexpr size_t LARGEST_PIPE = 1024 * 1024;  // what the system allows a user by default

// How often a silent child's runner looks up: at is_stopped, and at workers that wait for a partition.
constexpr auto IDLE_STEP = 10ms;
constexpr auto DEALING_STEP = 1ms;

// How long a child may outlive its output: any child, and beyond that one that has written something.
constexpr auto EXIT_GRACE = 500ms;
constexpr auto EXTRA_GRACE_STEP = 200ms;
constexpr int EXTRA_GRACE_STEPS = 20;

constexpr int KILLED_EXIT_CODE = 1;
constexpr int NOT_STARTED_EXIT_CODE = -1;

struct OUTCOME {
    bool succeeded;
    int exit_code;
    IPC_COMMAND::STATUS status = IPC_COMMAND::FINISHED;
};

void post_error(const std::string& text) {
    msg_create_EIPC_COMMAND_ERROR(text)->post();
}

// Where the first word ends, quotes considered.
size_t end_of_program(const std::string& command_line, bool use_shell) {
    char quote = '\0';
    size_t at = std::min(command_line.find_first_not_of(" \t"), command_line.size());
    for (; at < command_line.size(); ++at) {
        const char c = command_line[at];
        if (quote != '\0') {
            quote = c == quote ? '\0' : quote;
        } else if (c == '"' || (use_shell && c == '\'')) {
            quote = c;
        } else if (c == ' ' || c == '\t') {
            break;
        }
    }
    return at;
}

size_t chunk_size_setting() {
    const int size = cfg_get_int_value("ipc_buffer_size", DEFAULT_CHUNK_SIZE);
    return size >= 1 ? size : DEFAULT_CHUNK_SIZE;
}

}  // namespace

class IPC_COMMAND::RUN {
public:
    RUN(IPC_COMMAND& runner, std::string display_name, IPC_PARTITION_DEALER dealer)
        : m_runner(runner), m_state(*runner.m_state), m_name(std::move(display_name)), m_dealer(dealer) {}

    ~RUN() {
        ipc_debug("Total output parsing time: %f seconds", static_cast<double>(m_parsing_ticks) / CLOCKS_PER_SEC);
        if (m_named_pipe) {
            const THR_SCOPED_MUTEX lock(ipc_pipe_state_mutex);
            std::erase(ipc_named_pipes, &*m_named_pipe);
        }
        thr_process_close_handle(m_process);
        const THR_STD_LOCK lock(m_state.mutex);
        thr_process_close_handle(std::exchange(m_state.job, 0));
        m_state.child_input.reset();
    }

    RUN(const RUN&) = delete;
    RUN& operator=(const RUN&) = delete;

    OUTCOME execute(std::string command_line, const std::string& directory, bool use_shell, bool create_named_pipe) {
        if (create_named_pipe) {
            if (!m_named_pipe.emplace().create()) {
                post_error("Failed to create pipe for subprocess");
                return {false, NOT_STARTED_EXIT_CODE, FAILED};
            }
            command_line.insert(end_of_program(command_line, use_shell),
                                std::string(" --pipe_name=") + m_named_pipe->get_name());
        }
        const std::string full_line = use_shell ? "/bin/sh -c " + thr_quote_argument(command_line) : command_line;
        ipc_debug("Launching: %s", full_line.c_str());

        if (cfg_is_on("ipc_use_system")) {
            m_state.publish(RUNNING);
            // A shell in any case: a line of the library's own syntax is quoted again for it.
            const std::string shell_line = use_shell ? command_line : thr_command_line_for_shell(command_line);
            const int exit_code = thr_system(shell_line.c_str());
            return {exit_code != NOT_STARTED_EXIT_CODE, exit_code};
        }
        return start(full_line, directory) ? attend() : OUTCOME{false, NOT_STARTED_EXIT_CODE, FAILED};
    }

private:
    bool start(const std::string& command_line, const std::string& directory) {
        THR_PIPE_HANDLE output = 0;
        THR_PIPE_HANDLE input = 0;
        THR_JOB_HANDLE job = 0;
        THR_SYS_FUNC_STAT_STRUCT quiet;
        const THR_PROCESS_CREATE_RESULT created =
            thr_process_create_and_save_job2(command_line.c_str(), directory.empty() ? nullptr : directory.c_str(),
                                             &output, m_state.capture_stderr ? &output : nullptr, &input, &quiet, &job);
        if (!created) {
            msg_post(created.error().message());
            return false;
        }
        m_process = created.value();
        m_output.emplace(output);
        m_name = fmt::format("{} ({})", m_name, thr_process_get_id(m_process));
        ipc_debug("Started %s", m_name.c_str());

        auto child_input = std::make_shared<const IPC_PIPE>(input);
        const THR_STD_LOCK lock(m_state.mutex);
        m_state.job = job;
        if (!m_state.is_input_closed) {
            m_state.child_input = std::move(child_input);
        }
        return true;
    }

    OUTCOME attend() {
        const bool connected = connect_pipes();
        if (connected) {
            m_state.publish(RUNNING);
            while (!is_stopped() && m_dealer.step() &&
                   keep_reading(m_dealer.is_finished() ? IDLE_STEP : DEALING_STEP)) {
            }
        }
        if (m_stopped) {
            return stop();
        }
        m_runner.process_line(std::exchange(m_state.line_buffer, {}));
        if (connected) {
            return await_exit(m_saw_output);
        }
        post_error("Failed to open pipe");
        return {false, await_exit(false).exit_code, FAILED};
    }

    bool connect_pipes() {
        if (m_named_pipe) {
            if (!await_client(*m_named_pipe)) {
                return false;
            }
            const THR_SCOPED_MUTEX lock(ipc_pipe_state_mutex);
            ipc_named_pipes.push_back(&*m_named_pipe);
        }
        return m_dealer.connect([this](THR_NAMED_PIPE& pipe) { return await_client(pipe); });
    }

    // Keeps reading meanwhile: a child that is blocked on its output would never connect.
    bool await_client(THR_NAMED_PIPE& pipe) {
        for (bool output_is_open = true; !is_stopped();) {
            const bool has_ended = poll_exit() != 0;
            const bool output_waits = output_is_open && has_output(0ms);
            if (pipe.connect_for(output_waits || has_ended ? 0ms : IDLE_STEP)) {
                return true;
            }
            if (output_waits) {
                output_is_open = pass_on_output(0ms);
            } else if (has_ended) {
                break;
            }
        }
        return false;
    }

    bool is_stopped() { return m_stopped = m_runner.is_stopped(); }

    bool has_output(std::chrono::milliseconds wait) const {
        return !m_unread.empty() || thr_process_wait_readable(m_output->handle(), static_cast<int>(wait.count())) != 0;
    }

    // False at the end of the output, or once the child has ended and what it left in the pipe has been passed on: a
    // descendant may hold the pipe open for much longer. What comes after that is a descendant's, not the child's.
    // A descendant that keeps writing is noticed too: the child's end is looked for before each read from the pipe.
    bool keep_reading(std::chrono::milliseconds wait) {
        if (!m_unread.empty() || (poll_exit() == 0 && has_output(wait))) {
            return pass_on_output(0ms);
        }
        if (poll_exit() == 0) {
            return true;
        }
        for (size_t reads_left = LARGEST_PIPE / READ_SIZE; has_output(0ms);) {
            if ((m_unread.empty() && reads_left-- == 0) || !pass_on_output(0ms)) {
                break;
            }
        }
        return false;
    }

    // Passes one chunk on, if one comes in time. False at the end of the output.
    bool pass_on_output(std::chrono::milliseconds wait) {
        if (!has_output(wait)) {
            return true;
        }
        if (m_unread.empty()) {
            uint32_t count = 0;
            if (thr_process_read(m_output->handle(), m_buffer.get(), READ_SIZE, &count) != 0) {
                return false;
            }
            m_unread = {m_buffer.get(), count};
            m_saw_output = true;
        }
        const gsl::span<char> chunk = m_unread.first(std::min(m_unread.size(), m_chunk_size));
        m_unread = m_unread.subspan(chunk.size());
        parse(chunk);

        if (m_state.gui_update && thr_qt_process_events() == 0) {
            thr_win32_pump_messages(MAX_PUMPED_MESSAGES);
        }
        if (m_pause_ms > 0) {
            thr_msleep(m_pause_ms);
        }
        return true;
    }

    void parse(gsl::span<char> chunk) {
        // Reading the processor clock costs as much as the chunk, and only a debug message tells of it.
        const std::clock_t before = m_is_timed ? std::clock() : 0;
        m_runner.parse_output(chunk);
        m_parsing_ticks += m_is_timed ? std::clock() - before : 0;
    }

    // As thr_process_wait: 0 while the child runs, -1 on failure.
    intptr_t poll_exit() {
        if (m_wait_result == 0) {
            m_wait_result = thr_process_wait(m_process, &m_exit, true);
        }
        return m_wait_result;
    }

    OUTCOME await_exit(bool is_patient) {
        const CLOCK::time_point end_of_grace = CLOCK::now() + EXIT_GRACE;
        const CLOCK::time_point limit = end_of_grace + EXTRA_GRACE_STEP * (is_patient ? EXTRA_GRACE_STEPS : 0);
        for (CLOCK::duration pause = 50us; poll_exit() == 0 && CLOCK::now() < limit;
             pause *= pause < IDLE_STEP ? 2 : 1) {
            std::this_thread::sleep_for(pause);
        }
        const auto steps =
            static_cast<int>(std::max(CLOCK::now() - end_of_grace, CLOCK::duration()) / EXTRA_GRACE_STEP);
        const OUTCOME outcome = judge_exit(is_patient);
        ipc_debug("Waiting for %s to exit after pipe broken, counted to %d", m_name.c_str(), steps);
        return outcome;
    }

    OUTCOME judge_exit(bool was_patient) {
        if (m_wait_result == -1) {
            post_error(fmt::format("Cannot connect with {} anymore", m_name));
            ipc_debug("Rogue process!");
            return {false, 0};
        }
        if (m_wait_result != 0) {
            ipc_debug("%s terminated normally", m_name.c_str());
            return {true, m_exit.exit_code};
        }
        post_error(was_patient ? fmt::format("Pipe to {} broken but process still running, terminating...", m_name)
                               : fmt::format("Cannot connect with {}", m_name));
        if (thr_process_terminate(m_process, KILLED_EXIT_CODE) != 0) {
            post_error(fmt::format("{} is not responding", m_name));
            return {false, 0};
        }
        ipc_debug("Successfully terminated %s", m_name.c_str());
        return {false, KILLED_EXIT_CODE};
    }

    OUTCOME stop() {
        ipc_debug("Terminating %s...", m_name.c_str());
        const bool has_ended = m_wait_result != 0 || thr_process_terminate(m_process, 0) == 0;
        if (!has_ended) {
            post_error(fmt::format("{} could not be terminated", m_name));
        }
        return {has_ended, 0};
    }

    IPC_COMMAND& m_runner;
    STATE& m_state;
    std::string m_name;  // with the process id, once there is one
    IPC_PARTITION_DEALER m_dealer;
    std::optional<THR_NAMED_PIPE> m_named_pipe;

    THR_PROCESS_HANDLE m_process = 0;
    intptr_t m_wait_result = 0;
    THR_PROCESS_EXIT_CODE m_exit;
    bool m_stopped = false;

    std::optional<IPC_PIPE> m_output;
    const std::unique_ptr<char[]> m_buffer = std::make_unique_for_overwrite<char[]>(READ_SIZE);
    gsl::span<char> m_unread;
    bool m_saw_output = false;
    const size_t m_chunk_size = chunk_size_setting();
    const int m_pause_ms = cfg_get_int_value("ipc_sleep", 0);

    const bool m_is_timed = ipc_debug.is_enabled();
    std::clock_t m_parsing_ticks = 0;
};

bool IPC_COMMAND::run(const std::string& command_line, const std::string& working_directory, bool use_shell,
                      THR_PROCESS_EXIT_CODE* exit_code, const std::string& display_name, bool create_named_pipe) {
    return run_with_named_pipe(command_line, working_directory, use_shell, exit_code, display_name, create_named_pipe,
                               false, nullptr, nullptr, 0, 0);
}

bool IPC_COMMAND::run_with_named_pipe(const std::string& command_line, const std::string& working_directory,
                                      bool use_shell, THR_PROCESS_EXIT_CODE* exit_code, const std::string& display_name,
                                      bool create_named_pipe, bool use_partition_pipes, THR_NAMED_PIPE** outgoing_pipes,
                                      THR_NAMED_PIPE** incoming_pipes, int worker_count, int partition_count) {
    IPC_CHECK_TEXT(!std::exchange(m_state->used, true), "IPC_COMMAND objects are strictly single-use!");
    ipc_reclaim_interrupts();
    if (exit_code != nullptr) {
        *exit_code = {};
    }
    IPC_PARTITION_DEALER dealer;
    if (use_partition_pipes && thr_thread_self() == THR_THREAD_MAIN_ID) {
        const size_t workers = std::max(worker_count, 0);
        dealer = IPC_PARTITION_DEALER({outgoing_pipes, workers}, {incoming_pipes, workers}, partition_count);
    }
    const std::string name = display_name.empty() ? command_line.substr(0, command_line.find(' ')) : display_name;
    const OUTCOME outcome =
        RUN(*this, name, dealer).execute(command_line, working_directory, use_shell, create_named_pipe);

    if (exit_code != nullptr) {
        *exit_code = {outcome.exit_code, outcome.exit_code};
    }
    m_state->publish(outcome.status);  // last: another thread may now delete this object
    return outcome.succeeded;
}
