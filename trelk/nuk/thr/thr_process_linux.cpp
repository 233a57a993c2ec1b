// The services that concern the calling process.
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>

#include "trelk/nuk/thr/internal/thr_child.h"
#include "trelk/nuk/thr/internal/thr_process_table.h"
#include "trelk/nuk/thr/thr_process.h"

namespace {

constexpr int LOWEST_PRIORITY = 19;

// Once the file is unlinked, as a package update replaces it, the kernel names it "<name> (deleted)"; so the name is
// taken while the program starts. Never destroyed: the memory manager asks for it after the destructors have run.
const std::string& executable_at_start() {
    static const std::string* const path = [] {
        std::error_code error;
        return new std::string(std::filesystem::read_symlink("/proc/self/exe", error));
    }();
    return *path;
}

[[maybe_unused]] const bool s_executable_taken = !executable_at_start().empty();

}  // namespace

int thr_process_lower_priority() {
    // Each thread has a priority of its own, which the threads and children that it starts inherit.
    int error = setpriority(PRIO_PROCESS, 0, LOWEST_PRIORITY) == 0 ? 0 : errno;
    for (const int thread : thr_list_own_thread_ids()) {
        if (setpriority(PRIO_PROCESS, static_cast<id_t>(thread), LOWEST_PRIORITY) != 0 && errno != ESRCH) {
            error = errno;
        }
    }
    return error;
}

int thr_getpid() {
    return getpid();
}

int thr_system(const char* command) {
    const int status = std::system(command);
    return command == nullptr || status == -1 ? status : thr_exit_code_of_wait_status(status);
}

std::string thr_get_executable_path() {
    return executable_at_start();
}
