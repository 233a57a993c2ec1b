#pragma once

#include <cstddef>
#include <cstdint>
#include <gsl/span>
#include <memory>
#include <string>

#include "trelk/nuk/ipc/ipc_export.h"
#include "trelk/nuk/thr/thr_process.h"

class MSG_REPORT;
class THR_NAMED_PIPE;

// Runs one child process, once, and takes in its output.
//
//     IPC_COMMAND runner;
//     THR_PROCESS_EXIT_CODE exit;
//     const bool ran = runner.run("place_and_route --ipc_mode", "", false, &exit);
//
// By default the output is read as Tcl: every line that begins with a command known to this process is queued for the
// main thread, which is how a child's messages reach the parent. So the child is trusted as the parent's own scripts
// are. For any other program call disable_tcl_mode, or override process_line.
//
// get_process_status, terminate, close_stdin and the two writing functions may be called from other threads during a
// run. From the first runner on, SIGINT, SIGTERM and SIGQUIT end all running children and then call the handler that
// the program has installed, also one installed after the libraries were loaded and before the run, or without one
// end the process with exit code 1.
class IPC_EXPORT IPC_COMMAND {
public:
    enum STATUS : int32_t { STARTING, FAILED, RUNNING, FINISHED };

    IPC_COMMAND();

    // Does not end the child. Another thread may delete the runner once it has seen FAILED or FINISHED.
    virtual ~IPC_COMMAND();
    IPC_COMMAND(const IPC_COMMAND&) = delete;
    IPC_COMMAND& operator=(const IPC_COMMAND&) = delete;

    // Blocks until the child's end. True when it was started and seen to end in order, whatever its exit code;
    // otherwise an error has been posted. A second run is an internal error.
    //
    // The command line is split as thr_command_line.h describes, or with `use_shell` given to /bin/sh. An empty
    // directory means this process's, an empty display name the command's first word. With `create_named_pipe` the
    // program gets the argument --pipe_name=<name> and must open that pipe, to receive send_through_pipe.
    bool run(const std::string& command_line, const std::string& working_directory = {}, bool use_shell = false,
             THR_PROCESS_EXIT_CODE* exit_code = nullptr, const std::string& display_name = {},
             bool create_named_pipe = false);

    // With `use_partition_pipes`, and on the main thread only, also deals out numbered partitions of work over a pair
    // of pipes for each worker (see docs/nuk_ipc.md). The caller creates the pipes and tells the workers their names.
    bool run_with_named_pipe(const std::string& command_line, const std::string& working_directory, bool use_shell,
                             THR_PROCESS_EXIT_CODE* exit_code, const std::string& display_name, bool create_named_pipe,
                             bool use_partition_pipes, THR_NAMED_PIPE** outgoing_pipes, THR_NAMED_PIPE** incoming_pipes,
                             int worker_count, int partition_count);

    // Waits, without limit for 0, until the status is no longer STARTING.
    STATUS get_process_status(uint64_t timeout_ms);

    // Kills the child with all its descendants; the run then reports the code. False when there is no child.
    bool terminate(THR_PROCESS_EXIT_CODE code);
    bool terminate(int exit_code);

    // Returns the number of bytes written: 0 on failure and without a child.
    size_t write_to_stdin(const char* data, size_t size);

    // Closes the child's standard input, so that a child that reads it comes to its end. Called before the run, the
    // child starts with its input already closed.
    void close_stdin();

    // Writes to the named pipes of ALL runners of the process. False when a write failed.
    bool send_through_pipe(const std::string& text);

    // The rest is set before the run.

    // The child's messages go to this report instead of the default one. It must live until the Tcl queue is flushed.
    void set_msg_report(MSG_REPORT* report);

    // A run on the main thread no longer dispatches window events between chunks of output.
    void disable_gui_update();

    // The child's standard error is no longer read with its output, but inherited.
    void disable_stderr_capture();

    // Each line of output becomes an information message.
    void disable_tcl_mode();

protected:
    // All three are called on the running thread.

    // Cuts a chunk of output into lines for process_line.
    virtual void parse_output(gsl::span<char> chunk);

    // Gets each line without its LF or CR LF, and at the end the unterminated rest, even when that is empty.
    virtual void process_line(const std::string& line);

    // Asked regularly. True kills the child, but not its descendants; the run then succeeds with exit code 0.
    virtual bool is_stopped() { return false; }

private:
    struct STATE;
    class RUN;

    std::unique_ptr<STATE> m_state;
};
