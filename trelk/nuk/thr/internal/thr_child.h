#pragma once

#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>

#include "trelk/nuk/osi/osi_descriptor.h"
#include "trelk/nuk/thr/internal/thr_spawn.h"

// A started child and its job, shared by all handles to either; or the calling process's own job. The child is the
// reaper's to reap, so its id cannot pass to a stranger while somebody may still kill it through the reaper.
// Thread-safe.
class THR_CHILD {
public:
    enum class STATE { RUNNING, ENDED, UNKNOWN };

    struct STATUS {
        STATE state = STATE::UNKNOWN;
        int exit_code = 0;
    };

    explicit THR_CHILD(THR_SPAWNED& spawned);

    // Lets the reaper go: the job's processes run on outside any job.
    ~THR_CHILD();

    THR_CHILD(const THR_CHILD&) = delete;
    THR_CHILD& operator=(const THR_CHILD&) = delete;

    // The calling process's own job, when it is in one.
    static std::shared_ptr<THR_CHILD> own_job();

    int id() const { return m_child_id; }

    STATUS wait(bool no_wait);

    // Both return 0 or an errno value; the child is gone after a success.
    int kill(int exit_code);
    int kill_job(int exit_code);

private:
    THR_CHILD() = default;

    // Sends a request and waits for the reaper to have carried it out. Returns the reaper's errno value.
    int request(char kind, int exit_code);

    // Takes in what the reaper has said; under the lock.
    void take_messages();

    // Takes in what the reaper has said, waiting for more until `done` holds unless `no_wait` is set.
    template <class CONDITION>
    void listen(std::unique_lock<std::mutex>& lock, bool no_wait, CONDITION done);

    bool m_is_own_job = false;
    int m_child_id = 0;
    int m_reaper_id = 0;
    int m_starter = 0;        // the process that started the child; a forked copy of it is not
    OSI_DESCRIPTOR m_reaper;  // readable once the reaper has ended
    std::mutex m_mutex;
    std::condition_variable m_heard;
    bool m_is_listening = false;
    OSI_DESCRIPTOR m_control;
    std::optional<int> m_exit_code;
    bool m_reaper_gone = false;
    uint64_t m_requests_sent = 0;
    std::map<uint64_t, int> m_replies;  // by request, from 1
};

// The process and job handles. A closed handle is never valid again, so a late call on it fails cleanly.
uint64_t thr_child_open_handle(std::shared_ptr<THR_CHILD> child);
void thr_child_close_handle(uint64_t handle);

// Null when no open handle matches.
std::shared_ptr<THR_CHILD> thr_child_from_handle(uint64_t handle);
std::shared_ptr<THR_CHILD> thr_child_from_id(int process_id);

// Turns the status of a wait call into an exit code.
int thr_exit_code_of_wait_status(int status);
