#pragma once

#include <condition_variable>
#include <memory>
#include <string>

#include "trelk/nuk/ipc/internal/ipc_tcl_reader.h"
#include "trelk/nuk/ipc/ipc_command.h"
#include "trelk/nuk/thr/thr_std_mutex.h"

// Owns one end of a pipe.
class IPC_PIPE {
public:
    explicit IPC_PIPE(THR_PIPE_HANDLE handle) : m_handle(handle) {}
    ~IPC_PIPE() { thr_process_close_pipe(m_handle); }
    IPC_PIPE(const IPC_PIPE&) = delete;
    IPC_PIPE& operator=(const IPC_PIPE&) = delete;

    THR_PIPE_HANDLE handle() const { return m_handle; }

private:
    THR_PIPE_HANDLE m_handle;
};

struct IPC_COMMAND::STATE {
    // Notifies under the lock, because whoever sees a final status may delete the runner at once.
    void publish(STATUS new_status) {
        const THR_STD_LOCK lock(mutex);
        status = new_status;
        status_changed.notify_all();
    }

    // The running thread's alone.
    bool gui_update = true;
    bool capture_stderr = true;
    bool tcl_mode = true;
    bool used = false;
    std::string line_buffer;
    bool line_goes_on = false;  // what process_line is given is a piece of a longer line
    IPC_TCL_READER tcl_reader;

    THR_STD_MUTEX mutex;
    std::condition_variable status_changed;
    STATUS status BRENVOX_GUARDED_BY(mutex) = STARTING;
    THR_JOB_HANDLE job BRENVOX_GUARDED_BY(mutex) = 0;
    // Shared, so that it stays open under a write that blocks.
    std::shared_ptr<const IPC_PIPE> child_input BRENVOX_GUARDED_BY(mutex);
    bool is_input_closed BRENVOX_GUARDED_BY(mutex) = false;
};
