#include "trelk/nuk/thr/internal/thr_spawn.h"

#include <fcntl.h>
#include <linux/close_range.h>
#include <sched.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <sstream>
#include <vector>

#include "trelk/nuk/main_globals/main_emergency.h"
#include "trelk/nuk/osi/osi_descriptor_query.h"
#include "trelk/nuk/osi/osi_native_path.h"
#include "trelk/nuk/osi/osi_sys.h"
#include "trelk/nuk/thr/internal/thr_process_table.h"
#include "trelk/nuk/thr/thr_command_line.h"

namespace {

constexpr const char* DEFAULT_SEARCH_PATH = "/bin:/usr/bin";
constexpr int FIRST_PRIVATE_DESCRIPTOR = STDERR_FILENO + 1;

// An absolute name, which a change of directory cannot affect; empty when there is no such program.
std::string find_program(const std::string& word) {
    if (word.find_first_of("/\\") != std::string::npos) {
        return osi_native_path(word);
    }
    if (const std::string directory = thr_get_executable_directory();
        !directory.empty() && osi_is_native_program(directory + word)) {
        return directory + word;
    }
    const char* search_path = std::getenv("PATH");
    std::istringstream directories(search_path != nullptr ? search_path : DEFAULT_SEARCH_PATH);
    for (std::string directory; std::getline(directories, directory, ':');) {
        if (std::string path = osi_native_path(directory + '/' + word);
            !directory.empty() && osi_is_native_program(path)) {
            return path;
        }
    }
    return {};
}

std::vector<char*> environment_with(std::string& job_mark) {
    std::vector<char*> entries;
    for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
        if (!std::string_view(*entry).starts_with(THR_JOB_MARK_PREFIX)) {
            entries.push_back(*entry);
        }
    }
    entries.insert(entries.end(), {job_mark.data(), nullptr});
    return entries;
}

// Collects what happens between the creation of a child and the start of its program. Remembers the first failure.
class SPAWN_PLAN {
public:
    explicit SPAWN_PLAN(bool own_group) : m_own_group(own_group) {}

    // Returns the parent's end when the stream is a pipe.
    OSI_DESCRIPTOR connect(int stream, THR_STREAM kind, bool force_inheritance) {
        if (kind == THR_STREAM::PIPE) {
            return connect_pipe(stream);
        }
        if (kind == THR_STREAM::DISCARDED) {
            m_steps.push_back({STEP::DISCARD, -1, stream});
        } else if (kind == THR_STREAM::JOINED_WITH_OUTPUT) {
            m_steps.push_back({STEP::DUPLICATE, STDOUT_FILENO, stream});
        } else if (force_inheritance && osi_descriptor_is_open(stream)) {
            m_steps.push_back({STEP::DUPLICATE, stream, stream});  // clears close-on-exec
        }
        return {};
    }

    void change_directory(const std::string& native_path) { m_directory = native_path; }

    int run(const std::string& program, std::vector<std::string>& words, THR_JOB& job) {
        if (m_error != 0) {
            return m_error;
        }
        std::vector<char*> arguments;
        for (std::string& word : words) {
            arguments.push_back(word.data());
        }
        arguments.push_back(nullptr);
        std::vector<char*> environment = environment_with(job.mark);
        return run_as_subreaper(program, arguments.data(), environment.data(), job.root_id);
    }

private:
    // What the child does with its descriptors before it starts the program, in order.
    struct STEP {
        enum { DISCARD, DUPLICATE } kind;
        int from;
        int to;
    };

    void note(int error) { m_error = m_error != 0 ? m_error : error; }

    // The child is made a subreaper, so that the orphans of its descendants become its own children rather than those
    // of the system's first process, whatever environment, group or session they have taken: its job finds them
    // through their parent. posix_spawn cannot set that, so the child is made here, sharing this process's memory
    // until its program starts, as posix_spawn does too: copying a large process would take far longer. Between its
    // creation and the program the child makes only plain system calls, and this thread waits meanwhile.
    // Returns 0 or the errno value of the step that failed.
    int run_as_subreaper(const std::string& program, char* const* arguments, char* const* environment, pid_t& id) {
        START start{this, program.c_str(), arguments, environment};
        const int caller_errno = errno;
        // Until the child has put its handlers back to the defaults, a signal must not run one of ours in it.
        sigset_t all;
        sigset_t previous;
        sigfillset(&all);
        pthread_sigmask(SIG_SETMASK, &all, &previous);
        const pid_t child = create_child(start);
        const int create_error = child < 0 ? errno : 0;
        pthread_sigmask(SIG_SETMASK, &previous, nullptr);
        errno = caller_errno;  // the child shared it
        if (child < 0) {
            return create_error;
        }
        if (start.error != 0) {
            int status = 0;
            while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
            }
            return start.error;
        }
        if (m_own_group) {
            setpgid(child, child);  // as the child did itself; harmless once its program runs
        }
        id = child;
        return 0;
    }

    struct START {
        const SPAWN_PLAN* plan;
        const char* program;
        char* const* arguments;
        char* const* environment;
        int error = 0;  // written by the child before it ends
    };

#ifdef BRENVOX_SANITIZED
    // A sanitizer keeps state for each thread, which a child sharing the memory would change: the child is a copy.
    static pid_t create_child(START& start) {
        int report[2];
        if (pipe2(report, O_CLOEXEC) != 0) {
            return -1;
        }
        const pid_t child = fork();
        if (child == 0) {
            close(report[0]);
            start_program(start);
            (void)!write(report[1], &start.error, sizeof start.error);
            main_exit_at_once(127);
        }
        close(report[1]);
        while (child > 0 && read(report[0], &start.error, sizeof start.error) < 0 && errno == EINTR) {
        }
        close(report[0]);
        return child;
    }
#else
    static pid_t create_child(START& start) {
        constexpr size_t STACK_SIZE = 256 * 1024;
        void* stack = mmap(nullptr, STACK_SIZE, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_STACK, -1, 0);
        if (stack == MAP_FAILED) {
            return -1;
        }
        const auto run = [](void* record) -> int {
            START& start = *static_cast<START*>(record);
            start_program(start);
            main_exit_at_once(127);
        };
        // The caller goes on once the child's program has started, or once the child has ended.
        const pid_t child =
            clone(run, static_cast<char*>(stack) + STACK_SIZE, CLONE_VM | CLONE_VFORK | SIGCHLD, &start);
        const int clone_error = errno;
        munmap(stack, STACK_SIZE);
        errno = clone_error;
        return child;
    }
#endif

    // Returns only when a step failed, with the step's errno value in the record.
    static void start_program(START& start) {
        const SPAWN_PLAN& plan = *start.plan;
        if (prctl(PR_SET_CHILD_SUBREAPER, 1) != 0 || (plan.m_own_group && setpgid(0, 0) != 0)) {
            start.error = errno;
            return;
        }
        for (const STEP& step : plan.m_steps) {
            if (step.kind == STEP::DISCARD) {
                const int opened = open("/dev/null", O_RDWR);
                if (opened < 0 || (opened != step.to && (dup2(opened, step.to) < 0 || close(opened) != 0))) {
                    start.error = errno;
                    return;
                }
            } else if (step.from == step.to ? fcntl(step.to, F_SETFD, 0) != 0 : dup2(step.from, step.to) < 0) {
                start.error = errno;
                return;
            }
        }
        if (!plan.m_directory.empty() && chdir(plan.m_directory.c_str()) != 0) {
            start.error = errno;
            return;
        }
        // Everything from the first private descriptor on closes with the program's start.
        if (syscall(SYS_close_range, FIRST_PRIVATE_DESCRIPTOR, ~0U, CLOSE_RANGE_CLOEXEC) != 0) {
            start.error = errno;
            return;
        }
        struct sigaction default_action {};
        default_action.sa_handler = SIG_DFL;
        for (int signal_number = 1; signal_number < NSIG; ++signal_number) {
            sigaction(signal_number, &default_action, nullptr);  // fails harmlessly for SIGKILL and the like
        }
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        execve(start.program, start.arguments, start.environment);
        start.error = errno;
    }

    // In a process that has closed a standard stream, a new pipe may take that number and be overwritten in the child.
    OSI_DESCRIPTOR keep_private(int descriptor) {
        OSI_DESCRIPTOR owned(descriptor);
        if (descriptor < FIRST_PRIVATE_DESCRIPTOR) {
            owned.reset(fcntl(descriptor, F_DUPFD_CLOEXEC, FIRST_PRIVATE_DESCRIPTOR));
            note(owned ? 0 : errno);
        }
        return owned;
    }

    OSI_DESCRIPTOR connect_pipe(int stream) {
        int ends[2];
        if (pipe2(ends, O_CLOEXEC) != 0) {
            note(errno);
            return {};
        }
        const int child_side = stream == STDIN_FILENO ? 0 : 1;
        m_child_ends.push_back(keep_private(ends[child_side]));
        m_steps.push_back({STEP::DUPLICATE, m_child_ends.back().get(), stream});
        return keep_private(ends[1 - child_side]);
    }

    std::vector<OSI_DESCRIPTOR> m_child_ends;
    std::vector<STEP> m_steps;
    std::string m_directory;
    bool m_own_group;
    int m_error = 0;
};

}  // namespace

int thr_spawn(const THR_SPAWN_REQUEST& request, THR_SPAWNED& child) {
    std::vector<std::string> words = thr_split_command_line(request.command_line);
    const std::string program = words.empty() ? std::string() : find_program(words.front());
    if (program.empty()) {
        return ENOENT;
    }
    child.job = thr_plan_child_job();

    // Outside the terminal's foreground group, the first read from it would stop the child.
    const bool cannot_read_input =
        child.job.has_own_group && request.input == THR_STREAM::INHERITED && osi_descriptor_is_terminal(STDIN_FILENO);

    SPAWN_PLAN plan(child.job.has_own_group);
    child.input = plan.connect(STDIN_FILENO, cannot_read_input ? THR_STREAM::DISCARDED : request.input,
                               request.force_inheritance);
    child.output = plan.connect(STDOUT_FILENO, request.output, request.force_inheritance);
    child.error = plan.connect(STDERR_FILENO, request.error, request.force_inheritance);
    if (!request.working_directory.empty()) {
        plan.change_directory(osi_native_path(request.working_directory));
    }
    return plan.run(program, words, child.job);
}
