#include "trelk/nuk/thr/internal/thr_pipe_end_directory.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace {

constexpr mode_t PRIVATE_MODE = 0700;

// Judged on the opened directory, so that nothing can be swapped in between the check and the use.
bool is_private(const OSI_DESCRIPTOR& directory) {
    struct stat facts {};
    return fstat(directory.get(), &facts) == 0 && S_ISDIR(facts.st_mode) && facts.st_uid == geteuid() &&
           (facts.st_mode & (S_IRWXG | S_IRWXO)) == 0;
}

// Relative to `parent` unless the path is absolute. Makes the directory when `make` is set and it is missing.
OSI_DESCRIPTOR open_private(int parent, const std::string& path, bool make) {
    if (make && mkdirat(parent, path.c_str(), PRIVATE_MODE) != 0 && errno != EEXIST) {
        return {};
    }
    // O_NOFOLLOW refuses a link in the last place; the folders above it are the user's choice.
    OSI_DESCRIPTOR directory(openat(parent, path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (directory && !is_private(directory)) {
        directory.reset();
        errno = EACCES;
    }
    return directory;
}

bool is_absolute(const char* path) {
    return path != nullptr && path[0] == '/';
}

}  // namespace

OSI_DESCRIPTOR thr_open_pipe_directory() {
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); is_absolute(runtime)) {
        if (const OSI_DESCRIPTOR base = open_private(AT_FDCWD, runtime, false)) {
            return open_private(base.get(), "brenvox-pipes", true);
        }
    }
    const char* temporary = std::getenv("TMPDIR");
    const std::string folder = is_absolute(temporary) ? temporary : "/tmp";
    return open_private(AT_FDCWD, folder + "/brenvox-pipes-" + std::to_string(geteuid()), true);
}

std::string thr_name_in_directory(const OSI_DESCRIPTOR& directory, std::string_view file) {
    return "/proc/self/fd/" + std::to_string(directory.get()) + '/' + std::string(file);
}
