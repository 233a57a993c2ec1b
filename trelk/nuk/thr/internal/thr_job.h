// Jobs. A job is its first process, every process that descends from it, and every process that carries its mark in
// the environment. Its first process is made a subreaper, so that descendants that are orphaned, or that leave the
// session, stay its descendants while it lives; the mark finds those that outlive it.
//
// A child's job is also a process group of its own, which ends even members that have dropped the mark after the first
// process has gone. But a starter that is itself in a job keeps its children in its own group, so that ending the outer
// job ends them too; so does a starter with a controlling terminal, whose children may then read from the terminal.
#pragma once

#include <string>
#include <string_view>

// Begins the environment entry by which a starter marks a child: "<prefix><starter's id>.<serial number>".
inline constexpr std::string_view THR_JOB_MARK_PREFIX = "BRENVOX_JOB=";

struct THR_JOB {
    int root_id = 0;  // the process that the job was made for
    bool has_own_group = false;
    std::string mark;  // inherited, so it also identifies descendants whose parent has ended
};

// Whether the calling process's parent started it through this library.
bool thr_is_in_own_job();

// The calling process's job; only when it is in one.
THR_JOB thr_get_own_job();

// The job for the next child, still without its root.
THR_JOB thr_plan_child_job();

// Kills every process of the job but the caller. Returns 0 or an errno value.
int thr_kill_job(const THR_JOB& job);
