#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>

#include "trelk/nuk/thr/internal/thr_job.h"

// A started process and its job, shared by all handles to either; or the calling process's own job. An ended child is
// reaped only when this record goes, so its id cannot pass to a stranger while somebody may still kill it.
// Thread-safe.
class THR_CHILD {
public:
    enum class STATE { RUNNING, ENDED, UNKNOWN };

    struct STATUS {
        STATE state = STATE::UNKNOWN;
        int exit_code = 0;
    };

    explicit THR_CHILD(THR_JOB job);
    ~THR_CHILD();

    int id() const { return m_job.root_id; }

    STATUS wait(bool no_wait) const;

    // Both return 0 or an errno value; the child is gone after a success.
    int kill(int exit_code);
    int kill_job(int exit_code);

private:
    THR_JOB m_job;
    std::atomic<std::optional<int>> m_code_when_killed;
};

// The process and job handles. A closed handle is never valid again, so a late call on it fails cleanly.
uint64_t thr_child_open_handle(std::shared_ptr<THR_CHILD> child);
void thr_child_close_handle(uint64_t handle);

// Null when no open handle matches.
std::shared_ptr<THR_CHILD> thr_child_from_handle(uint64_t handle);
std::shared_ptr<THR_CHILD> thr_child_from_id(int process_id);

// Turns the status of a wait call into an exit code.
int thr_exit_code_of_wait_status(int status);
