// A starter that may itself be in a job: thr_job_probe <job> <command line>
//
// Starts the command and a bystander, prints the bystander's id, waits for input, and then ends its own job
// (for "own") or else that of the command.
#include <cstdio>
#include <string_view>

#include "trelk/nuk/thr/thr_process.h"

int main(int, char** arguments) {
    const THR_JOB_HANDLE own_job = thr_process_open_job(thr_getpid());
    if (own_job == 0) {
        std::puts("no job");
        return 1;
    }
    THR_JOB_HANDLE job = 0;
    const auto child = thr_process_create_and_save_job(arguments[2], nullptr, nullptr, nullptr, nullptr, nullptr, &job);
    const auto bystander = thr_process_create("sleep 100", nullptr, nullptr, nullptr, nullptr, nullptr);
    std::printf("%d\n", thr_process_get_id(bystander));
    std::fflush(stdout);
    std::getchar();

    thr_process_terminate_job(std::string_view(arguments[1]) == "own" ? own_job : job, 7);
    THR_PROCESS_EXIT_CODE code;
    thr_process_wait(child, &code, false);
    return code.exit_code + 10;
}
