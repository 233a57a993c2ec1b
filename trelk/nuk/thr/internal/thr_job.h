// Jobs. A job is a child with every process that descends from it. The starter finds them through the one process
// that it puts between itself and the child, the job's reaper (reaper/thr_job_reaper.cpp): the only subreaper, so
// the orphans of the job come to the reaper, whatever session, group or environment they have taken, and nothing in
// the child's own processes changes. A process outside the job is never one of its members, whatever it carries.
//
// The starter and the reaper exchange short messages over a socket, each a letter and a number.
#pragma once

#include <string>

#include "trelk/nuk/osi/osi_descriptor.h"

// The reaper's end of the socket, in the reaper.
inline constexpr int THR_JOB_CONTROL_DESCRIPTOR = 3;

struct THR_JOB_MESSAGE {
    char kind = '\0';  // '\0' when nothing has come; '.' once the reaper has gone
    int number = 0;
};

// Takes the next message; without `wait`, only one that has already come.
THR_JOB_MESSAGE thr_job_receive(const OSI_DESCRIPTOR& control, bool wait);

// Returns 0 or an errno value.
int thr_job_send(const OSI_DESCRIPTOR& control, char kind, int number);

// The reaper program, beside this library.
const std::string& thr_job_reaper_path();

// Whether the calling process was started as a job through this library, and so is the first process of one.
bool thr_is_in_own_job();

// Has the calling process's job ended, with the calling process and the code given for it. Returns an errno value
// when the job cannot be ended; else it does not return.
int thr_end_own_job(int exit_code);
