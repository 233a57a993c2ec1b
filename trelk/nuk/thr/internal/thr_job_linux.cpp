#include "trelk/nuk/thr/internal/thr_job.h"

#include <dlfcn.h>
#include <signal.h>
#include <sys/pidfd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <filesystem>

#include "trelk/h/brenvox_no_destructor.h"
#include "trelk/nuk/main_globals/main_emergency.h"

namespace {

constexpr size_t LONGEST_MESSAGE = 32;
constexpr auto OWN_END_WAIT = std::chrono::seconds(5);

bool is_same_file(const std::string& first, const std::string& second) {
    struct stat a {};
    struct stat b {};
    return stat(first.c_str(), &a) == 0 && stat(second.c_str(), &b) == 0 && a.st_dev == b.st_dev &&
           a.st_ino == b.st_ino;
}

// The parent, when it is a reaper of this installation, as a descriptor that no later process can take over; else
// none.
OSI_DESCRIPTOR open_parent_reaper() {
    const pid_t parent = getppid();
    OSI_DESCRIPTOR reaper(pidfd_open(parent, 0));
    // Still the parent once the descriptor is open, so the descriptor names the parent.
    if (!reaper || getppid() != parent ||
        !is_same_file("/proc/" + std::to_string(parent) + "/exe", thr_job_reaper_path())) {
        return {};
    }
    return reaper;
}

}  // namespace

THR_JOB_MESSAGE thr_job_receive(const OSI_DESCRIPTOR& control, bool wait) {
    char text[LONGEST_MESSAGE] = {};
    const ssize_t length = TEMP_FAILURE_RETRY(recv(control.get(), text, sizeof text - 1, wait ? 0 : MSG_DONTWAIT));
    if (length < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
        return {};
    }
    THR_JOB_MESSAGE message{'.'};
    if (length > 2 && std::from_chars(text + 2, text + length, message.number).ec == std::errc()) {
        message.kind = text[0];
    }
    return message;
}

int thr_job_send(const OSI_DESCRIPTOR& control, char kind, int number) {
    char text[LONGEST_MESSAGE];
    const int length = std::snprintf(text, sizeof text, "%c %d", kind, number);
    return TEMP_FAILURE_RETRY(send(control.get(), text, static_cast<size_t>(length), MSG_NOSIGNAL)) == length ? 0
                                                                                                              : errno;
}

const std::string& thr_job_reaper_path() {
    static const BRENVOX_NO_DESTRUCTOR<std::string> path([] {
        Dl_info library{};
        if (dladdr(reinterpret_cast<void*>(&thr_job_reaper_path), &library) == 0 || library.dli_fname == nullptr) {
            return std::string();
        }
        std::error_code error;
        const auto directory = std::filesystem::weakly_canonical(library.dli_fname, error).parent_path();
        return (directory / "brenvox_job_reaper").string();
    }());
    return *path;
}

bool thr_is_in_own_job() {
    return static_cast<bool>(open_parent_reaper());
}

int thr_end_own_job(int exit_code) {
    const OSI_DESCRIPTOR reaper = open_parent_reaper();
    if (!reaper) {
        return ESRCH;
    }
    siginfo_t request{};
    request.si_signo = SIGUSR1;
    request.si_code = SI_QUEUE;
    request.si_pid = getpid();
    request.si_uid = getuid();
    request.si_value.sival_int = exit_code;
    if (pidfd_send_signal(reaper.get(), SIGUSR1, &request, 0) != 0) {
        return errno;
    }
    // The reaper kills this process with the rest of the job; should it fail to, the process ends all the same.
    const auto give_up = std::chrono::steady_clock::now() + OWN_END_WAIT;
    while (std::chrono::steady_clock::now() < give_up) {
        usleep(10'000);
    }
    main_exit_at_once(exit_code);
}
