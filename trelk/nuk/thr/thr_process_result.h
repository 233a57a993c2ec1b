// Process starts that tell why they failed. The arguments are those of thr_process_create in thr_process.h.
#pragma once

#include "trelk/h/boost_outcome_sys.h"
#include "trelk/nuk/thr/thr_errc.h"
#include "trelk/nuk/thr/thr_process.h"

// A handle other than 0, or THR::ERRC::OS_FAILED_TO_CREATE_PROCESS. A failed start changes no pipe or job argument.
using THR_PROCESS_CREATE_RESULT = BRENVOX_RESULT<THR_PROCESS_HANDLE, THR_ERRC>;

THR_EXPORT THR_PROCESS_CREATE_RESULT thr_process_create2(const char* command_line, const char* working_directory,
                                                         THR_PIPE_HANDLE* stdout_pipe, THR_PIPE_HANDLE* stderr_pipe,
                                                         THR_PIPE_HANDLE* stdin_pipe, THR_SYS_FUNC_STAT_STRUCT* status);

THR_EXPORT THR_PROCESS_CREATE_RESULT thr_process_create_and_save_job2(
    const char* command_line, const char* working_directory, THR_PIPE_HANDLE* stdout_pipe, THR_PIPE_HANDLE* stderr_pipe,
    THR_PIPE_HANDLE* stdin_pipe, THR_SYS_FUNC_STAT_STRUCT* status, THR_JOB_HANDLE* job);
