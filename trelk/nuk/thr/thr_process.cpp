#include "trelk/nuk/thr/thr_process.h"

#include <atomic>
#include <cerrno>
#include <cstdio>

#include "trelk/nuk/thr/internal/thr_child.h"
#include "trelk/nuk/thr/internal/thr_report.h"
#include "trelk/nuk/thr/internal/thr_spawn.h"
#include "trelk/nuk/thr/thr_process_result.h"

namespace {

constinit std::atomic<bool> inherit_handles = false;

std::string_view or_empty(const char* text) {
    return text != nullptr ? text : "";
}

THR_STREAM stream_for(const THR_PIPE_HANDLE* pipe) {
    return pipe != nullptr ? THR_STREAM::PIPE : THR_STREAM::INHERITED;
}

void hand_out(OSI_DESCRIPTOR descriptor, THR_PIPE_HANDLE* pipe) {
    if (descriptor) {
        *pipe = thr_make_pipe_handle(std::move(descriptor));
    }
}

void trace_failed_start(std::string_view command_line, int error) {
    thr_debug_print("CreateProcess failed!");
    thr_debug_print("  Error Code     : %d", error);
    thr_debug_print("  System Message : %s", thr_get_os_error_text(error, "").c_str());
    thr_debug_print("  Command        : %s", std::string(command_line).c_str());
}

BRENVOX_ERROR<THR_ERRC> failed_start(const THR_SPAWN_REQUEST& request, int error, bool quiet) {
    trace_failed_start(request.command_line, error);
    if (!quiet) {
        errno = error;
        std::perror("CreateProcess failed");
    }
    return std::make_unique<THR::ERRC::OS_FAILED_TO_CREATE_PROCESS>(
        request.command_line, request.working_directory.empty() ? "." : request.working_directory, error);
}

// Runs an operation that returns 0 or an errno value on the child behind a handle.
template <class OPERATION>
int with_child(uint64_t handle, OPERATION operation) {
    if (handle == 0) {
        return -1;
    }
    const auto child = thr_child_from_handle(handle);
    return child ? operation(*child) : EBADF;
}

}  // namespace

THR_PROCESS_CREATE_RESULT thr_process_create_and_save_job2(const char* command_line, const char* working_directory,
                                                           THR_PIPE_HANDLE* stdout_pipe, THR_PIPE_HANDLE* stderr_pipe,
                                                           THR_PIPE_HANDLE* stdin_pipe,
                                                           THR_SYS_FUNC_STAT_STRUCT* status, THR_JOB_HANDLE* job) {
    const bool one_pipe = stdout_pipe != nullptr && stderr_pipe == stdout_pipe;
    const THR_SPAWN_REQUEST request{
        .command_line = or_empty(command_line),
        .working_directory = or_empty(working_directory),
        .input = stream_for(stdin_pipe),
        .output = stream_for(stdout_pipe),
        .error = one_pipe ? THR_STREAM::JOINED_WITH_OUTPUT : stream_for(stderr_pipe),
        .force_inheritance = inherit_handles,
    };
    THR_SPAWNED spawned;
    if (const int error = thr_spawn(request, spawned); error != 0) {
        return failed_start(request, error, status != nullptr);
    }
    hand_out(std::move(spawned.input), stdin_pipe);
    hand_out(std::move(spawned.output), stdout_pipe);
    hand_out(std::move(spawned.error), stderr_pipe);

    const auto child = std::make_shared<THR_CHILD>(spawned);
    if (job != nullptr) {
        *job = thr_child_open_handle(child);
    }
    return thr_child_open_handle(child);
}

THR_PROCESS_CREATE_RESULT thr_process_create2(const char* command_line, const char* working_directory,
                                              THR_PIPE_HANDLE* stdout_pipe, THR_PIPE_HANDLE* stderr_pipe,
                                              THR_PIPE_HANDLE* stdin_pipe, THR_SYS_FUNC_STAT_STRUCT* status) {
    return thr_process_create_and_save_job2(command_line, working_directory, stdout_pipe, stderr_pipe, stdin_pipe,
                                            status, nullptr);
}

THR_PROCESS_HANDLE thr_process_create_and_save_job(const char* command_line, const char* working_directory,
                                                   THR_PIPE_HANDLE* stdout_pipe, THR_PIPE_HANDLE* stderr_pipe,
                                                   THR_PIPE_HANDLE* stdin_pipe, THR_SYS_FUNC_STAT_STRUCT* status,
                                                   THR_JOB_HANDLE* job) {
    const THR_PROCESS_CREATE_RESULT result = thr_process_create_and_save_job2(
        command_line, working_directory, stdout_pipe, stderr_pipe, stdin_pipe, status, job);
    return result ? result.value() : 0;
}

THR_PROCESS_HANDLE thr_process_create(const char* command_line, const char* working_directory,
                                      THR_PIPE_HANDLE* stdout_pipe, THR_PIPE_HANDLE* stderr_pipe,
                                      THR_PIPE_HANDLE* stdin_pipe, THR_SYS_FUNC_STAT_STRUCT* status) {
    return thr_process_create_and_save_job(command_line, working_directory, stdout_pipe, stderr_pipe, stdin_pipe,
                                           status, nullptr);
}

intptr_t thr_process_wait(THR_PROCESS_HANDLE process, THR_PROCESS_EXIT_CODE* exit_code, bool no_wait) {
    const auto child = thr_child_from_handle(process);
    const THR_CHILD::STATUS status = child ? child->wait(no_wait) : THR_CHILD::STATUS();
    if (status.state != THR_CHILD::STATE::ENDED) {
        return status.state == THR_CHILD::STATE::RUNNING ? 0 : -1;
    }
    if (exit_code != nullptr) {
        *exit_code = {status.exit_code, status.exit_code};
    }
    thr_child_close_handle(process);
    return static_cast<intptr_t>(process);
}

int thr_process_terminate(THR_PROCESS_HANDLE process, THR_PROCESS_EXIT_CODE exit_code) {
    const int error = with_child(process, [&](THR_CHILD& child) { return child.kill(exit_code.exit_code); });
    if (error == 0) {
        thr_child_close_handle(process);
    }
    return error;
}

int thr_process_terminate(THR_PROCESS_HANDLE process, int exit_code) {
    return thr_process_terminate(process, THR_PROCESS_EXIT_CODE{0, exit_code});
}

void thr_process_close_handle(uint64_t handle) {
    thr_child_close_handle(handle);
}

int thr_process_get_id(THR_PROCESS_HANDLE process) {
    const auto child = thr_child_from_handle(process);
    return child ? child->id() : 0;
}

THR_JOB_HANDLE thr_process_open_job(int process_id) {
    const auto child = process_id == thr_getpid() ? THR_CHILD::own_job() : thr_child_from_id(process_id);
    if (!child) {
        errno = ESRCH;
        return 0;
    }
    return thr_child_open_handle(child);
}

int thr_process_terminate_job(THR_JOB_HANDLE job, int exit_code) {
    return with_child(job, [&](THR_CHILD& child) { return child.kill_job(exit_code); });
}

void thr_process_set_inherit_handles(int inherit) {
    inherit_handles = inherit != 0;
}

int thr_run(const char* command_line) {
    // Not a closed pipe: the child's first write to one would kill it.
    const THR_SPAWN_REQUEST request{
        .command_line = or_empty(command_line),
        .output = THR_STREAM::DISCARDED,
        .error = THR_STREAM::JOINED_WITH_OUTPUT,
        .force_inheritance = inherit_handles,
    };
    THR_SPAWNED spawned;
    if (const int error = thr_spawn(request, spawned); error != 0) {
        trace_failed_start(request.command_line, error);
        return -1;
    }
    const THR_CHILD::STATUS status = THR_CHILD(spawned).wait(false);
    return status.state == THR_CHILD::STATE::ENDED ? status.exit_code : -1;
}
