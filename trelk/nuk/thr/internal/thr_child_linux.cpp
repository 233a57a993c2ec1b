#include "trelk/nuk/thr/internal/thr_child.h"

#include <poll.h>
#include <sys/pidfd.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "trelk/h/brenvox_no_destructor.h"
#include "trelk/nuk/thr/internal/thr_job.h"

namespace {

constexpr int SIGNAL_EXIT_CODE_BASE = 128;
constexpr int REAPER_LEAVING_MS = 1000;
constexpr uint64_t FIRST_HANDLE = uint64_t{1} << 32;  // above every pipe handle

struct CHILDREN {
    std::mutex mutex;
    uint64_t next_handle = FIRST_HANDLE;
    std::map<uint64_t, std::shared_ptr<THR_CHILD>> by_handle;
    std::vector<pid_t> unreaped;  // reapers that had not yet left when their child's last handle was closed
};

// Never destroyed: other threads keep running while the process exits.
CHILDREN& children() {
    static BRENVOX_NO_DESTRUCTOR<CHILDREN> instance;
    return *instance;
}

// Waits only for ids of our own, since other libraries in the process have children too. A reaper leaves as soon as
// its socket closes, so it is reaped at the latest when the next child goes.
void reap_when_ended(pid_t id) {
    CHILDREN& all = children();
    const std::lock_guard lock(all.mutex);
    all.unreaped.push_back(id);
    std::erase_if(all.unreaped, [](pid_t reaper) { return waitpid(reaper, nullptr, WNOHANG) != 0; });
}

}  // namespace

THR_CHILD::THR_CHILD(THR_SPAWNED& spawned)
    : m_child_id(spawned.child_id),
      m_reaper_id(spawned.reaper_id),
      m_starter(getpid()),
      m_reaper(pidfd_open(spawned.reaper_id, 0)),
      m_control(std::move(spawned.control)) {}

// The reaper leaves at once; only a stopped one is left for later. A copy of the starter made by fork() alone holds
// the socket too, which would keep the reaper; so the starter shuts the connection itself down, and a copy only lets
// go of its descriptors, leaving the starter's job alone.
THR_CHILD::~THR_CHILD() {
    if (!m_is_own_job && getpid() == m_starter) {
        shutdown(m_control.get(), SHUT_RDWR);
        m_control.reset();
        pollfd gone{.fd = m_reaper.get(), .events = POLLIN, .revents = 0};
        if (m_reaper) {
            TEMP_FAILURE_RETRY(poll(&gone, 1, REAPER_LEAVING_MS));
        }
        reap_when_ended(m_reaper_id);
    }
}

std::shared_ptr<THR_CHILD> THR_CHILD::own_job() {
    if (!thr_is_in_own_job()) {
        return nullptr;
    }
    std::shared_ptr<THR_CHILD> own(new THR_CHILD);
    own->m_is_own_job = true;
    own->m_child_id = getpid();
    return own;
}

// One thread at a time listens on the socket, and only it takes messages, so that none is taken from under a thread
// that waits for it in poll. The others wait until the listener has taken something in, or has given up listening.
template <class CONDITION>
void THR_CHILD::listen(std::unique_lock<std::mutex>& lock, bool no_wait, CONDITION done) {
    while (true) {
        if (!m_is_listening) {
            take_messages();
        }
        if (done() || no_wait || m_reaper_gone) {
            return;
        }
        if (m_is_listening) {
            m_heard.wait(lock);
            continue;
        }
        m_is_listening = true;
        lock.unlock();
        pollfd readable{.fd = m_control.get(), .events = POLLIN, .revents = 0};
        TEMP_FAILURE_RETRY(poll(&readable, 1, -1));
        lock.lock();
        m_is_listening = false;
        take_messages();
        m_heard.notify_all();
    }
}

void THR_CHILD::take_messages() {
    for (THR_JOB_MESSAGE message; !m_reaper_gone && (message = thr_job_receive(m_control, false)).kind != '\0';) {
        if (message.kind == 'E') {
            m_exit_code = message.number;
        } else if (message.kind == 'R') {
            m_replies.emplace(m_replies.size() + 1, message.number);
        } else if (message.kind == '.') {
            m_reaper_gone = true;
        }
    }
}

THR_CHILD::STATUS THR_CHILD::wait(bool no_wait) {
    if (m_is_own_job) {
        return {STATE::RUNNING};
    }
    std::unique_lock lock(m_mutex);
    listen(lock, no_wait, [this] { return m_exit_code.has_value(); });
    if (m_exit_code) {
        return {STATE::ENDED, *m_exit_code};
    }
    errno = ECHILD;
    return {m_reaper_gone ? STATE::UNKNOWN : STATE::RUNNING};
}

int THR_CHILD::request(char kind, int exit_code) {
    std::unique_lock lock(m_mutex);
    if (m_reaper_gone) {
        return ESRCH;
    }
    if (const int error = thr_job_send(m_control, kind, exit_code); error != 0) {
        return error == EPIPE || error == ECONNRESET ? ESRCH : error;  // the reaper was killed
    }
    const uint64_t ticket = ++m_requests_sent;
    listen(lock, false, [&] { return m_replies.contains(ticket); });
    const auto reply = m_replies.find(ticket);
    return reply == m_replies.end() ? ESRCH : reply->second;
}

int THR_CHILD::kill(int exit_code) {
    return m_is_own_job ? thr_end_own_job(exit_code) : request('P', exit_code);
}

int THR_CHILD::kill_job(int exit_code) {
    return m_is_own_job ? thr_end_own_job(exit_code) : request('K', exit_code);
}

uint64_t thr_child_open_handle(std::shared_ptr<THR_CHILD> child) {
    CHILDREN& all = children();
    const std::lock_guard lock(all.mutex);
    all.by_handle.emplace(all.next_handle, std::move(child));
    return all.next_handle++;
}

void thr_child_close_handle(uint64_t handle) {
    const auto child = thr_child_from_handle(handle);  // outlives the lock, which its destructor takes
    CHILDREN& all = children();
    const std::lock_guard lock(all.mutex);
    all.by_handle.erase(handle);
}

std::shared_ptr<THR_CHILD> thr_child_from_handle(uint64_t handle) {
    CHILDREN& all = children();
    const std::lock_guard lock(all.mutex);
    const auto found = all.by_handle.find(handle);
    return found == all.by_handle.end() ? nullptr : found->second;
}

std::shared_ptr<THR_CHILD> thr_child_from_id(int process_id) {
    CHILDREN& all = children();
    const std::lock_guard lock(all.mutex);
    for (const auto& [handle, child] : all.by_handle) {
        if (child->id() == process_id) {
            return child;
        }
    }
    return nullptr;
}

int thr_exit_code_of_wait_status(int status) {
    return WIFEXITED(status) ? WEXITSTATUS(status) : SIGNAL_EXIT_CODE_BASE + WTERMSIG(status);
}
