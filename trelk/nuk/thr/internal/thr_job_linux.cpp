#include "trelk/nuk/thr/internal/thr_job.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <set>

#include "trelk/nuk/thr/internal/thr_process_table.h"

namespace {

const char* inherited_mark_value() {
    const std::string_view name = THR_JOB_MARK_PREFIX.substr(0, THR_JOB_MARK_PREFIX.size() - 1);
    const char* value = std::getenv(std::string(name).c_str());
    return value == nullptr ? "" : value;
}

// Judged at load, while the starter is still the parent. Leading a group proves nothing: every shell command does.
const pid_t id_of_job_root =
    *inherited_mark_value() != '\0' && std::atoi(inherited_mark_value()) == getppid() ? getpid() : 0;

bool belongs_to_job(const THR_PROCESS_FACTS& process, const THR_JOB& job, const std::set<int>& known_members) {
    return (job.has_own_group && process.group_id == job.root_id) || process.id == job.root_id ||
           process.parent_id == job.root_id || known_members.contains(process.parent_id) ||
           thr_process_has_environment_entry(process.id, job.mark);
}

// Outside the terminal's foreground group, the first read from the terminal would stop a child for good.
bool has_controlling_terminal() {
    const int terminal = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (terminal < 0) {
        return false;
    }
    close(terminal);
    return true;
}

// Stops each member as it is found, so that it can neither start a child nor orphan one behind the search's back.
// Members may be in any group and session.
std::set<int> stop_members(const THR_JOB& job) {
    if (job.has_own_group && job.root_id != getpid()) {
        kill(-job.root_id, SIGSTOP);
    }
    std::set<int> members;
    size_t known = 0;
    do {
        known = members.size();
        for (const int id : thr_list_process_ids()) {
            if (id == getpid() || members.contains(id)) {
                continue;
            }
            if (const auto facts = thr_read_process_facts(id); facts && belongs_to_job(*facts, job, members)) {
                kill(id, SIGSTOP);
                members.insert(id);
            }
        }
    } while (members.size() != known);
    return members;
}

int send_kill(pid_t target) {
    return kill(target, SIGKILL) == 0 || errno == ESRCH ? 0 : errno;
}

}  // namespace

bool thr_is_in_own_job() {
    return id_of_job_root == getpid();
}

THR_JOB thr_get_own_job() {
    return {getpid(), getpgrp() == getpid(), std::string(THR_JOB_MARK_PREFIX) + inherited_mark_value()};
}

THR_JOB thr_plan_child_job() {
    static constinit std::atomic<uint64_t> serial_number = 0;
    return {0, !thr_is_in_own_job() && !has_controlling_terminal(),
            std::string(THR_JOB_MARK_PREFIX) + std::to_string(getpid()) + '.' + std::to_string(++serial_number)};
}

int thr_kill_job(const THR_JOB& job) {
    const bool kills_group = job.has_own_group && job.root_id != getpid();
    int first_error = 0;
    for (const int member : stop_members(job)) {
        const int error = send_kill(member);
        first_error = first_error != 0 ? first_error : error;
    }
    if (kills_group) {
        const int error = send_kill(-job.root_id);
        first_error = first_error != 0 ? first_error : error;
    }
    return first_error;
}
