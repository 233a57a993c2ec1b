// Everything of IPC_COMMAND but the run itself, which is in ipc_command_run.cpp.
#include "trelk/nuk/ipc/ipc_command.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "trelk/nuk/ipc/internal/ipc_command_state.h"
#include "trelk/nuk/ipc/internal/ipc_live_runners.h"
#include "trelk/nuk/ipc/internal/ipc_messages.h"
#include "trelk/nuk/ipc/ipc_global_state.h"
#include "trelk/nuk/thr/thr_named_pipe.h"

namespace {

// Far more than the longest command that the Tcl reader keeps while it is incomplete, so that a long command on one
// line still arrives whole.
constexpr size_t LONGEST_LINE = 16 * 1024 * 1024;

const MSG_ID_REGISTRAR g_registrar{
    msg_create_IIPC_COMMAND_INFO, {112001, MSG_TYPE_WARNING}, msg_create_EIPC_COMMAND_ERROR};

}  // namespace

IPC_COMMAND::IPC_COMMAND() : m_state(std::make_unique<STATE>()) {
    ipc_add_live_runner(this);
}

IPC_COMMAND::~IPC_COMMAND() {
    ipc_remove_live_runner(this);
}

IPC_COMMAND::STATUS IPC_COMMAND::get_process_status(uint64_t timeout_ms) {
    STATE& state = *m_state;
    THR_STD_LOCK lock(state.mutex);
    const auto has_started = [&state]() BRENVOX_REQUIRES(state.mutex) { return state.status != STARTING; };
    if (timeout_ms == 0 || timeout_ms > UINT32_MAX) {
        state.status_changed.wait(lock.native(), has_started);
    } else {
        state.status_changed.wait_for(lock.native(), std::chrono::milliseconds(timeout_ms), has_started);
    }
    return state.status;
}

bool IPC_COMMAND::terminate(THR_PROCESS_EXIT_CODE code) {
    return terminate(code.exit_code);
}

bool IPC_COMMAND::terminate(int exit_code) {
    const THR_STD_LOCK lock(m_state->mutex);
    return m_state->job != 0 && thr_process_terminate_job(m_state->job, exit_code) == 0;
}

size_t IPC_COMMAND::write_to_stdin(const char* data, size_t size) {
    std::shared_ptr<const IPC_PIPE> input;
    {
        const THR_STD_LOCK lock(m_state->mutex);
        input = m_state->child_input;
    }

    uint32_t written = 0;
    const auto count = static_cast<uint32_t>(std::min<size_t>(size, UINT32_MAX));
    return input && thr_process_write(input->handle(), data, count, &written) == 0 ? written : 0;
}

void IPC_COMMAND::close_stdin() {
    std::shared_ptr<const IPC_PIPE> input;  // closed after the lock, once no write holds it either
    const THR_STD_LOCK lock(m_state->mutex);
    m_state->is_input_closed = true;
    input = std::move(m_state->child_input);
}

bool IPC_COMMAND::send_through_pipe(const std::string& text) {
    const THR_SCOPED_MUTEX lock(ipc_pipe_state_mutex);
    bool all_sent = true;
    for (THR_NAMED_PIPE* pipe : ipc_named_pipes) {
        all_sent = pipe->write(text.data(), text.size()) != -1 && all_sent;
    }
    return all_sent;
}

void IPC_COMMAND::set_msg_report(MSG_REPORT* report) {
    m_state->tcl_reader.bind_report(report);
}

void IPC_COMMAND::disable_gui_update() {
    m_state->gui_update = false;
}

void IPC_COMMAND::disable_stderr_capture() {
    m_state->capture_stderr = false;
}

void IPC_COMMAND::disable_tcl_mode() {
    m_state->tcl_mode = false;
}

// A line longer than that is passed on in pieces of that size, so that a child that writes without line ends cannot
// fill this process's memory. The pieces keep every byte, so the Tcl reader still sees where a command ends.
void IPC_COMMAND::parse_output(gsl::span<char> chunk) {
    std::string& line = m_state->line_buffer;
    std::string_view rest(chunk.data(), chunk.size());
    while (true) {
        const size_t end = rest.find('\n');
        const size_t room = LONGEST_LINE - line.size();
        const bool whole = end != std::string_view::npos && end <= room;
        if (whole) {
            line += rest.substr(0, end);
            if (line.ends_with('\r')) {
                line.pop_back();
            }
            rest.remove_prefix(end + 1);
        } else if (rest.size() >= room) {
            line += rest.substr(0, room);
            rest.remove_prefix(room);
        } else {
            line += rest;
            return;
        }
        m_state->line_goes_on = !whole;
        process_line(line);
        line.clear();
    }
}

void IPC_COMMAND::process_line(const std::string& line) {
    const bool ends_line = !std::exchange(m_state->line_goes_on, false);
    if (m_state->tcl_mode) {
        m_state->tcl_reader.take_line(line, ends_line);
    } else {
        msg_create_IIPC_COMMAND_INFO(line)->post();
    }
}
