// Child processes, the pipes to their standard streams, and jobs.
//
// A command line is split into words as thr_command_line.h describes; no shell runs. A program named without a
// directory is looked for beside the executable, then in PATH. Each child gets a job: itself and all its descendants,
// whatever session or group they take, held by a small process of the library between this process and the child
// (docs/nuk_thr.md). The child's own processes are left as a shell leaves them. A child inherits the standard streams
// that get no pipe, and no other descriptor, and the signals that this process ignores, but none of its handlers.
//
// Any thread may call these functions. For starts that tell why they failed, see thr_process_result.h.
#pragma once

#include <cstdint>
#include <string>

#include "trelk/nuk/thr/thr_export.h"

// Handles belong to the caller that received them; 0 means none.
using THR_PROCESS_HANDLE = uint64_t;
using THR_PIPE_HANDLE = uint64_t;
using THR_JOB_HANDLE = uint64_t;

// How a child ended. After a wait both fields hold its exit code: the code given to a terminate call if that ended it,
// or 128 plus the number of any other deadly signal.
struct THR_PROCESS_EXIT_CODE {
    int32_t status = 0;
    int32_t exit_code = 0;
};

// The state of a system call. Passing one to a start function keeps a failed start off standard error.
struct THR_SYS_FUNC_STAT_STRUCT {
    int32_t name = 0;
    int32_t wstat = 0;
    int32_t error_number = 0;
};

extern "C" {

// Starts a child and returns its handle, or 0 on failure. Every argument after the first may be null. Each pipe
// argument receives the parent's end of a new pipe; one pointer for output and error gives one pipe for both.
THR_EXPORT THR_PROCESS_HANDLE thr_process_create(const char* command_line, const char* working_directory,
                                                 THR_PIPE_HANDLE* stdout_pipe, THR_PIPE_HANDLE* stderr_pipe,
                                                 THR_PIPE_HANDLE* stdin_pipe, THR_SYS_FUNC_STAT_STRUCT* status);

// Also hands out the child's job, to be closed with thr_process_close_handle.
THR_EXPORT THR_PROCESS_HANDLE thr_process_create_and_save_job(const char* command_line, const char* working_directory,
                                                              THR_PIPE_HANDLE* stdout_pipe,
                                                              THR_PIPE_HANDLE* stderr_pipe, THR_PIPE_HANDLE* stdin_pipe,
                                                              THR_SYS_FUNC_STAT_STRUCT* status, THR_JOB_HANDLE* job);

// When the child has ended: fills `exit_code` (may be null), closes the handle and returns its former value. Returns 0
// when `no_wait` is set and the child still runs, and -1 for handle 0 or a failed wait.
THR_EXPORT intptr_t thr_process_wait(THR_PROCESS_HANDLE process, THR_PROCESS_EXIT_CODE* exit_code, bool no_wait);

// Kills the child, but not its descendants, and closes the handle. Returns 0; -1 for handle 0; or an errno value, with
// the handle still open.
THR_EXPORT int thr_process_terminate(THR_PROCESS_HANDLE process, THR_PROCESS_EXIT_CODE exit_code);

// Closes a process or job handle; the child runs on. Handle 0 is ignored.
THR_EXPORT void thr_process_close_handle(uint64_t handle);

// The child's process id; 0 for handle 0.
THR_EXPORT int thr_process_get_id(THR_PROCESS_HANDLE process);

// Opens the job of a child that still has an open handle, or, given the caller's own id, the job in which a parent
// started the caller through this library. Returns 0 with errno set when there is no such job.
THR_EXPORT THR_JOB_HANDLE thr_process_open_job(int process_id);

// Kills every process of the job and no other; a wait for the child then reports `exit_code`, unless it ended first.
// The job's members are its members while a handle to the child or the job is open; once the last is closed, what
// still runs of it runs on outside any job. The handle stays open. Returns 0, -1 for handle 0, or an errno value
// (EPERM for a member that another user's rights protect, which runs on). On the caller's own job it does not return.
THR_EXPORT int thr_process_terminate_job(THR_JOB_HANDLE job, int exit_code);

// Posts a quit request to the calling thread's message queue (see thr_pump.h) and returns; the code is not used.
THR_EXPORT void thr_process_exit(THR_PROCESS_EXIT_CODE exit_code);

// The pipe calls return 0 or an errno value, EPIPE once the other end is closed and nothing is left to read. No signal
// is raised. The count arguments may be null.
//
// Peeking never blocks and sets `available` to 1 or 0. Reading blocks until there is any data, writing until all of it
// is taken.
THR_EXPORT int thr_process_peek(THR_PIPE_HANDLE pipe, int32_t* available);
THR_EXPORT int thr_process_read(THR_PIPE_HANDLE pipe, void* buffer, uint32_t size, uint32_t* bytes_read);
THR_EXPORT int thr_process_write(THR_PIPE_HANDLE pipe, const void* buffer, uint32_t size, uint32_t* bytes_written);
THR_EXPORT int thr_process_close_pipe(THR_PIPE_HANDLE pipe);

// Waits at most that long. Returns 1 when a read will not block, because of data or the pipe's end, and else 0.
THR_EXPORT int thr_process_wait_readable(THR_PIPE_HANDLE pipe, int timeout_ms);

// The calling process's standard input, for the pipe calls. It need not be closed.
THR_EXPORT THR_PIPE_HANDLE thr_process_get_stdin();

// When set, a child gets the parent's standard streams that have no pipe even if they are marked close-on-exec.
THR_EXPORT void thr_process_set_inherit_handles(int inherit);

// Gives every thread of the calling process the lowest priority. Returns 0 or an errno value.
THR_EXPORT int thr_process_lower_priority();

THR_EXPORT int thr_getpid();

// Runs a command through the shell and returns its exit code, or -1 when the shell cannot be started.
THR_EXPORT int thr_system(const char* command);

// Runs a command line with its output discarded and returns its exit code, or -1 when it cannot be started.
THR_EXPORT int thr_run(const char* command_line);

THR_EXPORT void thr_sys_func_init(THR_SYS_FUNC_STAT_STRUCT* record, int name, int error_number);
THR_EXPORT void thr_sys_func_waitpid_init(THR_SYS_FUNC_STAT_STRUCT* record, int name, int wstat, int error_number);
THR_EXPORT int thr_sys_func_get_name(const THR_SYS_FUNC_STAT_STRUCT* record);
THR_EXPORT int thr_sys_func_get_wstat(const THR_SYS_FUNC_STAT_STRUCT* record);
THR_EXPORT int thr_sys_func_get_errno(const THR_SYS_FUNC_STAT_STRUCT* record);

// A new empty text, to be freed with thr_sys_func_delete_msg.
THR_EXPORT char* thr_sys_func_create_msg();
THR_EXPORT void thr_sys_func_delete_msg(char* message);
}

THR_EXPORT int thr_process_terminate(THR_PROCESS_HANDLE process, int exit_code);
THR_EXPORT void thr_process_exit(int exit_code);

// The running program's file, as an absolute name for the kernel, as it was when the program started, even when the
// file has been removed or replaced since; "" when it is unknown.
THR_EXPORT std::string thr_get_executable_path();
