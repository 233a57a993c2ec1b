#include "trelk/nuk/thr/internal/thr_spawn.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <sstream>
#include <vector>

#include "trelk/nuk/osi/osi_descriptor_query.h"
#include "trelk/nuk/osi/osi_native_path.h"
#include "trelk/nuk/osi/osi_sys.h"
#include "trelk/nuk/thr/internal/thr_job.h"
#include "trelk/nuk/thr/internal/thr_process_table.h"
#include "trelk/nuk/thr/thr_command_line.h"

extern char** environ;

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

// What the reaper is given in place of the caller's descriptors. Remembers the first failure.
class SPAWN_PLAN {
public:
    SPAWN_PLAN() {
        posix_spawn_file_actions_init(&m_actions);
        posix_spawnattr_init(&m_attributes);
        // Handlers do not survive the start anyway, and ignored signals stay ignored, as exec leaves them. Only the
        // mask is cleared: a thread of this process may block signals for a wait of its own.
        sigset_t none;
        sigemptyset(&none);
        posix_spawnattr_setsigmask(&m_attributes, &none);
        posix_spawnattr_setflags(&m_attributes, POSIX_SPAWN_SETSIGMASK);
    }

    ~SPAWN_PLAN() {
        posix_spawnattr_destroy(&m_attributes);
        posix_spawn_file_actions_destroy(&m_actions);
    }

    SPAWN_PLAN(const SPAWN_PLAN&) = delete;
    SPAWN_PLAN& operator=(const SPAWN_PLAN&) = delete;

    // Returns the parent's end when the stream is a pipe.
    OSI_DESCRIPTOR connect(int stream, THR_STREAM kind, bool force_inheritance) {
        if (kind == THR_STREAM::PIPE) {
            return connect_pipe(stream);
        }
        if (kind == THR_STREAM::DISCARDED) {
            note(posix_spawn_file_actions_addopen(&m_actions, stream, "/dev/null", O_RDWR, 0));
        } else if (kind == THR_STREAM::JOINED_WITH_OUTPUT) {
            note(posix_spawn_file_actions_adddup2(&m_actions, STDOUT_FILENO, stream));
        } else if (force_inheritance && osi_descriptor_is_open(stream)) {
            // A copy under another number, since a descriptor duplicated onto itself keeps close-on-exec.
            m_child_ends.push_back(keep_private(fcntl(stream, F_DUPFD_CLOEXEC, FIRST_PRIVATE_DESCRIPTOR)));
            note(posix_spawn_file_actions_adddup2(&m_actions, m_child_ends.back().get(), stream));
        }
        return {};
    }

    void change_directory(const std::string& native_path) {
        note(posix_spawn_file_actions_addchdir_np(&m_actions, native_path.c_str()));
    }

    int run(const std::string& program, std::vector<std::string>& words, THR_SPAWNED& child) {
        int ends[2];
        if (m_error != 0 || socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, ends) != 0) {
            return m_error != 0 ? m_error : errno;
        }
        child.control.reset(ends[0]);
        // Above the number that it gets, which a copy onto itself would leave close-on-exec.
        const OSI_DESCRIPTOR reaper_end(fcntl(ends[1], F_DUPFD_CLOEXEC, THR_JOB_CONTROL_DESCRIPTOR + 1));
        close(ends[1]);
        if (!reaper_end) {
            return errno;
        }
        note(posix_spawn_file_actions_adddup2(&m_actions, reaper_end.get(), THR_JOB_CONTROL_DESCRIPTOR));

        std::string reaper = thr_job_reaper_path();
        std::vector<char*> arguments{reaper.data(), const_cast<char*>(program.c_str())};
        for (std::string& word : words) {
            arguments.push_back(word.data());
        }
        arguments.push_back(nullptr);
        pid_t reaper_id = 0;
        if (m_error != 0) {
            return m_error;
        }
        if (const int error =
                posix_spawn(&reaper_id, reaper.c_str(), &m_actions, &m_attributes, arguments.data(), environ)) {
            return error;
        }
        child.reaper_id = reaper_id;
        // The reaper's first word tells whether the program runs.
        const THR_JOB_MESSAGE first = thr_job_receive(child.control, true);
        if (first.kind == 'S') {
            child.child_id = first.number;
            return 0;
        }
        child.control.reset();
        int status = 0;
        while (waitpid(reaper_id, &status, 0) < 0 && errno == EINTR) {
        }
        return first.kind == 'F' && first.number != 0 ? first.number : ECHILD;
    }

private:
    void note(int error) { m_error = m_error != 0 ? m_error : error; }

    // In a process that has closed a standard stream, a new pipe may take that number and be overwritten in the child.
    OSI_DESCRIPTOR keep_private(int descriptor) {
        OSI_DESCRIPTOR owned(descriptor);
        if (descriptor < 0) {
            note(errno);
        } else if (descriptor < FIRST_PRIVATE_DESCRIPTOR) {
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
        if (m_child_ends.back()) {
            note(posix_spawn_file_actions_adddup2(&m_actions, m_child_ends.back().get(), stream));
        }
        return keep_private(ends[1 - child_side]);
    }

    posix_spawn_file_actions_t m_actions;
    posix_spawnattr_t m_attributes;
    std::vector<OSI_DESCRIPTOR> m_child_ends;  // closed here once the reaper has its copies
    int m_error = 0;
};

}  // namespace

int thr_spawn(const THR_SPAWN_REQUEST& request, THR_SPAWNED& child) {
    std::vector<std::string> words = thr_split_command_line(request.command_line);
    const std::string program = words.empty() ? std::string() : find_program(words.front());
    if (program.empty()) {
        return ENOENT;
    }
    SPAWN_PLAN plan;
    OSI_DESCRIPTOR input = plan.connect(STDIN_FILENO, request.input, request.force_inheritance);
    OSI_DESCRIPTOR output = plan.connect(STDOUT_FILENO, request.output, request.force_inheritance);
    OSI_DESCRIPTOR error = plan.connect(STDERR_FILENO, request.error, request.force_inheritance);
    if (!request.working_directory.empty()) {
        plan.change_directory(osi_native_path(request.working_directory));
    }
    if (const int failure = plan.run(program, words, child)) {
        return failure;
    }
    child.input = std::move(input);
    child.output = std::move(output);
    child.error = std::move(error);
    return 0;
}
