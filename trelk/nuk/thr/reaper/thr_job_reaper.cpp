// The process between a starter and the child that it starts as a job:
//
//     brenvox_job_reaper <program file> <the program's name for itself> <arguments...>
//
// It is the one subreaper of the job, so the child and the child's own processes are left as a shell leaves them:
// wait() gives each process only its own children, and no orphan of the job becomes the child's. The orphans come to
// this process instead, which reaps them and, on request, ends every process that descends from it. It talks to its
// starter over the socket that it finds as descriptor 3, one message a packet:
//
//     from the starter:  "K <code>"  end the job       "P <code>"  end the child alone
//     to the starter:    "S <id>"    the child runs    "F <errno>" it could not be started
//                        "E <code>"  the child ended   "R <errno>" a request was carried out
//
// A child killed by a request ends with the code that the request names. Until the child is reaped, its id cannot pass
// to another process, so a request never reaches a stranger. The child may ask for its own job's end with
// SIGUSR1, the code as the signal's value. When the starter closes its end, this process leaves, and whatever it
// held runs on without it.
#include <fcntl.h>
#include <linux/close_range.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/signalfd.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

extern char** environ;

namespace {

constexpr int CONTROL = 3;
constexpr int SIGNAL_EXIT_CODE_BASE = 128;
constexpr size_t MOST_AT_ONCE = 4096;  // members ended in one round; a later round finds the rest
constexpr size_t MOST_SPARED = 256;
// The signals that reach this process only because they reach the whole group, as the terminal's and `kill -TERM 0`
// do: the child gets them itself, and this process must live on to tell of its end.
constexpr int PASSED_BY[] = {SIGINT, SIGQUIT, SIGHUP, SIGTERM};

void tell(char kind, long number) {
    char message[32];
    const int length = std::snprintf(message, sizeof message, "%c %ld", kind, number);
    (void)!TEMP_FAILURE_RETRY(send(CONTROL, message, static_cast<size_t>(length), MSG_NOSIGNAL));
}

class REAPER {
public:
    // Returns 0 or the errno value of the failed start.
    int start(const char* program, char** arguments) {
        sigset_t defaults;
        sigemptyset(&defaults);
        for (const int signal_number : PASSED_BY) {
            struct sigaction present {};
            if (sigaction(signal_number, nullptr, &present) == 0 && present.sa_handler != SIG_IGN) {
                sigaddset(&defaults, signal_number);
                signal(signal_number, SIG_IGN);
            }
        }
        sigset_t none;
        sigemptyset(&none);
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        posix_spawnattr_setsigdefault(&attributes, &defaults);
        posix_spawnattr_setsigmask(&attributes, &none);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
        const int error = posix_spawn(&m_child, program, nullptr, &attributes, arguments, environ);
        posix_spawnattr_destroy(&attributes);
        return error;
    }

    pid_t child() const { return m_child; }
    bool is_child_running() const { return m_child_running; }

    // Reaps whatever has ended; tells of the child's end.
    void reap() {
        int status = 0;
        for (pid_t ended; (ended = waitpid(-1, &status, WNOHANG)) > 0;) {
            note_end(ended, status);
        }
    }

    // Ends every process that descends from this one, or only the child. Returns 0 or an errno value.
    int end(bool whole_job, int exit_code) {
        if (m_child_running) {
            m_code_when_killed = exit_code;
        }
        if (!whole_job) {
            return m_child_running && kill(m_child, SIGKILL) != 0 ? errno : wait_for(m_child);
        }
        // A killed process's children come to this one before it can be reaped, so each round ends the next
        // generation, until nothing that can be ended is left.
        int first_error = 0;
        pid_t spared[MOST_SPARED];
        size_t spared_count = 0;
        const auto is_spared = [&](pid_t member) {
            return std::find(spared, spared + spared_count, member) != spared + spared_count;
        };
        for (bool found = true; found;) {
            found = false;
            pid_t members[MOST_AT_ONCE];
            const size_t count = list_children(members, MOST_AT_ONCE);
            for (size_t index = 0; index < count; ++index) {
                const pid_t member = members[index];
                if (is_spared(member)) {
                    continue;
                }
                found = true;
                if (kill(member, SIGKILL) != 0) {
                    first_error = first_error != 0 ? first_error : errno;
                    if (spared_count < MOST_SPARED) {
                        spared[spared_count++] = member;
                    } else {
                        return first_error;  // too many that cannot be ended to go on looking
                    }
                } else {
                    wait_for(member);
                }
            }
        }
        return first_error;
    }

private:
    int wait_for(pid_t member) {
        int status = 0;
        while (waitpid(member, &status, 0) < 0) {
            if (errno != EINTR) {
                return errno == ECHILD ? 0 : errno;
            }
        }
        note_end(member, status);
        return 0;
    }

    void note_end(pid_t ended, int status) {
        if (ended != m_child || !m_child_running) {
            return;
        }
        m_child_running = false;
        int code = WIFEXITED(status) ? WEXITSTATUS(status) : SIGNAL_EXIT_CODE_BASE + WTERMSIG(status);
        if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL && m_code_when_killed) {
            code = *m_code_when_killed;
        }
        tell('E', code);
    }

    // Fills `children` with this process's children, as many as fit; returns their count.
    static size_t list_children(pid_t* children, size_t room) {
        char path[64];
        std::snprintf(path, sizeof path, "/proc/self/task/%d/children", static_cast<int>(getpid()));
        const int list = open(path, O_RDONLY | O_CLOEXEC);
        size_t count = 0;
        if (list < 0) {
            return 0;
        }
        char text[4096];
        pid_t id = 0;
        bool in_number = false;
        for (ssize_t length; (length = TEMP_FAILURE_RETRY(read(list, text, sizeof text))) > 0;) {
            for (ssize_t at = 0; at < length; ++at) {
                if (text[at] >= '0' && text[at] <= '9') {
                    id = id * 10 + (text[at] - '0');
                    in_number = true;
                } else if (in_number) {
                    if (count < room) {
                        children[count++] = id;
                    }
                    id = 0;
                    in_number = false;
                }
            }
        }
        close(list);
        return count;
    }

    pid_t m_child = 0;
    bool m_child_running = true;
    std::optional<int> m_code_when_killed;
};

// A request from the starter; false at its end.
bool serve_request(REAPER& reaper) {
    char message[32] = {};
    const ssize_t length = TEMP_FAILURE_RETRY(recv(CONTROL, message, sizeof message - 1, 0));
    if (length <= 0) {
        return false;
    }
    const int exit_code = std::atoi(message + 1);
    if (message[0] == 'K' || message[0] == 'P') {
        tell('R', reaper.end(message[0] == 'K', exit_code));
    }
    return true;
}

void serve_signal(REAPER& reaper, int signals) {
    signalfd_siginfo received{};
    while (read(signals, &received, sizeof received) == sizeof received) {
        if (received.ssi_signo == SIGCHLD) {
            reaper.reap();
        } else if (received.ssi_signo == SIGUSR1 && reaper.is_child_running() &&
                   static_cast<pid_t>(received.ssi_pid) == reaper.child()) {
            reaper.end(true, received.ssi_int);
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    // Only the standard streams go to the child, as if the starter had started it itself.
    if (argc < 3 || fcntl(CONTROL, F_GETFD) < 0 || syscall(SYS_close_range, CONTROL, ~0U, CLOSE_RANGE_CLOEXEC) != 0) {
        std::fputs("brenvox_job_reaper: to be started by the thread library only\n", stderr);
        return 2;
    }
    if (prctl(PR_SET_CHILD_SUBREAPER, 1) != 0) {
        tell('F', errno);
        return 1;
    }
    // A starter that ignores SIGCHLD would have the kernel reap the child unseen; so the child gets the default too.
    signal(SIGCHLD, SIG_DFL);
    // Blocked before the child exists, so that no end goes unnoticed; the child gets an empty mask.
    sigset_t handled;
    sigemptyset(&handled);
    for (const int signal_number : {SIGCHLD, SIGUSR1}) {
        sigaddset(&handled, signal_number);
    }
    sigprocmask(SIG_BLOCK, &handled, nullptr);
    const int signals = signalfd(-1, &handled, SFD_CLOEXEC | SFD_NONBLOCK);

    REAPER reaper;
    if (const int error = reaper.start(argv[1], argv + 2); error != 0 || signals < 0) {
        tell('F', error != 0 ? error : errno);
        return 1;
    }
    tell('S', reaper.child());
    // The streams are the child's: a reader of its output sees the end when the child and its own processes are done.
    const int nothing = open("/dev/null", O_RDWR | O_CLOEXEC);
    for (int stream = STDIN_FILENO; stream <= STDERR_FILENO; ++stream) {
        dup2(nothing, stream);
    }
    close(nothing);
    pollfd waits[] = {{.fd = CONTROL, .events = POLLIN, .revents = 0}, {.fd = signals, .events = POLLIN, .revents = 0}};
    while (true) {
        if (TEMP_FAILURE_RETRY(poll(waits, 2, -1)) < 0) {
            return 1;
        }
        if (waits[1].revents != 0) {
            serve_signal(reaper, signals);
        }
        if (waits[0].revents != 0 && !serve_request(reaper)) {
            return 0;
        }
    }
}
