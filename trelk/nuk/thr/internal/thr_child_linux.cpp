#include "trelk/nuk/thr/internal/thr_child.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <mutex>
#include <vector>

#include "trelk/h/brenvox_no_destructor.h"
#include "trelk/nuk/main_globals/main_emergency.h"

namespace {

constexpr int SIGNAL_EXIT_CODE_BASE = 128;
constexpr uint64_t FIRST_HANDLE = uint64_t{1} << 32;  // above every pipe handle

struct CHILDREN {
    std::mutex mutex;
    uint64_t next_handle = FIRST_HANDLE;
    std::map<uint64_t, std::shared_ptr<THR_CHILD>> by_handle;
    std::vector<pid_t> unreaped;  // still running when their last handle was closed
};

// Never destroyed: other threads keep running while the process exits.
CHILDREN& children() {
    static BRENVOX_NO_DESTRUCTOR<CHILDREN> instance;
    return *instance;
}

// Waits only for ids of our own, since other libraries in the process have children too.
void reap_when_ended(pid_t id) {
    CHILDREN& all = children();
    const std::lock_guard lock(all.mutex);
    all.unreaped.push_back(id);
    std::erase_if(all.unreaped, [](pid_t child) { return waitpid(child, nullptr, WNOHANG) != 0; });
}

}  // namespace

THR_CHILD::THR_CHILD(THR_JOB job) : m_job(std::move(job)) {}

THR_CHILD::~THR_CHILD() {
    reap_when_ended(id());
}

THR_CHILD::STATUS THR_CHILD::wait(bool no_wait) const {
    siginfo_t end{};
    const int options = WEXITED | WNOWAIT | (no_wait ? WNOHANG : 0);
    if (TEMP_FAILURE_RETRY(waitid(P_PID, static_cast<id_t>(id()), &end, options)) != 0) {
        return {STATE::UNKNOWN};
    }
    if (end.si_pid == 0) {
        return {STATE::RUNNING};
    }
    if (end.si_code == CLD_EXITED) {
        return {STATE::ENDED, end.si_status};
    }
    const std::optional<int> chosen_code = end.si_status == SIGKILL ? m_code_when_killed.load() : std::nullopt;
    return {STATE::ENDED, chosen_code.value_or(SIGNAL_EXIT_CODE_BASE + end.si_status)};
}

int THR_CHILD::kill(int exit_code) {
    const STATE state = wait(true).state;
    if (state != STATE::RUNNING) {
        return state == STATE::ENDED ? 0 : errno;
    }
    m_code_when_killed = exit_code;
    if (::kill(id(), SIGKILL) != 0) {
        return errno;
    }
    wait(false);
    return 0;
}

int THR_CHILD::kill_job(int exit_code) {
    if (id() == getpid()) {
        thr_kill_job(m_job);
        main_exit_at_once(exit_code);
    }
    if (wait(true).state == STATE::RUNNING) {
        m_code_when_killed = exit_code;
    }
    const int error = thr_kill_job(m_job);
    return error != 0 ? error : kill(exit_code);  // the child may have left its group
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
