#include "trelk/nuk/ipc/internal/ipc_live_runners.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

#include "trelk/h/brenvox_no_destructor.h"
#include "trelk/nuk/err/err_console_control.h"
#include "trelk/nuk/ipc/ipc_command.h"
#include "trelk/nuk/ipc/ipc_global_state.h"

namespace {

constexpr int INTERRUPTED_EXIT_CODE = 1;
constexpr int INTERRUPTS[] = {SIGTERM, SIGINT, SIGQUIT};

// Never destroyed: an interrupt exits the process while other threads are still in their runs.
BRENVOX_NO_DESTRUCTOR<std::vector<IPC_COMMAND*>> g_live_runners BRENVOX_GUARDED_BY(ipc_command_global_state_mutex);

// Runs on the error library's console thread, not inside the signal handler.
bool end_all_children(int signal_number) {
    std::fputs("Terminating backend processes...\n", stdout);
    std::fflush(stdout);

    const THR_SCOPED_MUTEX lock(ipc_command_global_state_mutex);
    for (IPC_COMMAND* runner : *g_live_runners) {
        runner->terminate(0);
    }
    // A process that is itself a runner's child ends here, with its whole job.
    if (const THR_JOB_HANDLE own_job = thr_process_open_job(thr_getpid()); own_job != 0) {
        thr_process_terminate_job(own_job, 0);
        thr_process_close_handle(own_job);
    }
    if (!err_call_replaced_signal_handler(signal_number)) {
        std::printf("Exiting (pid==%ld)...\n", static_cast<long>(thr_getpid()));
        std::exit(INTERRUPTED_EXIT_CODE);
    }
    return true;
}

}  // namespace

void ipc_add_live_runner(IPC_COMMAND* runner) {
    const THR_SCOPED_MUTEX lock(ipc_command_global_state_mutex);
    g_live_runners->push_back(runner);

    static bool installed = false;
    if (!std::exchange(installed, true)) {
        for (const int signal_number : INTERRUPTS) {
            err_add_console_handler(signal_number, end_all_children);
        }
    }
}

void ipc_reclaim_interrupts() {
    for (const int signal_number : INTERRUPTS) {
        err_reclaim_console_signal(signal_number);
    }
}

void ipc_remove_live_runner(IPC_COMMAND* runner) {
    const THR_SCOPED_MUTEX lock(ipc_command_global_state_mutex);
    std::erase(*g_live_runners, runner);
}
