// Jobs. A child's job is normally a process group of its own. But a starter that is itself in a job keeps its children
// in its own group, so that ending the outer job ends them too; their jobs are then found by searching that group.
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
