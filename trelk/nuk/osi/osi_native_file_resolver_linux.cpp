#include "trelk/nuk/osi/osi_native_file_resolver.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <deque>
#include <string_view>

#include "trelk/nuk/osi/internal/osi_fault_point.h"
#include "trelk/nuk/osi/osi_native_file.h"

namespace {

constexpr int MAX_LINKS = 40;

// What standard output and error were when the process started. A file that the program opens later while one of
// them is closed gets its number, but is not what the process was given as its output.
struct START_STREAM {
    bool open = false;
    dev_t device = 0;
    ino_t inode = 0;
};

constinit std::array<START_STREAM, 3> start_streams{};

__attribute__((constructor(101))) void record_start_streams() {
    for (int descriptor = 0; descriptor < 3; ++descriptor) {
        struct stat status {};
        if (fstat(descriptor, &status) == 0) {
            start_streams[static_cast<size_t>(descriptor)] = {true, status.st_dev, status.st_ino};
        }
    }
}

bool is_digits(std::string_view text) {
    return !text.empty() && text.size() < 10 && std::ranges::all_of(text, [](char c) { return c >= '0' && c <= '9'; });
}

// Whether a resolved directory is this process's own table of descriptors: /proc/<pid>/fd or the same of one of its
// threads. /proc/self, /dev/fd and /dev/stdout lead there through links of their own.
bool is_own_descriptor_table(std::string_view directory) {
    const std::string process = "/proc/" + std::to_string(getpid());
    if (!directory.starts_with(process) || !directory.ends_with("/fd")) {
        return false;
    }
    std::string_view middle = directory.substr(process.size(), directory.size() - process.size() - 3);
    if (middle.empty()) {
        return true;
    }
    return middle.starts_with("/task/") && is_digits(middle.substr(6));
}

std::deque<std::string> components_of(std::string_view text) {
    std::deque<std::string> components;
    for (size_t start = 0; start <= text.size();) {
        const size_t slash = std::min(text.find('/', start), text.size());
        if (slash > start) {
            components.emplace_back(text.substr(start, slash - start));
        }
        start = slash + 1;
    }
    return components;
}

void go_up(std::string& directory) {
    if (directory == "." || directory.ends_with("/..")) {
        directory += "/..";  // above a current directory that has no whole name, the kernel takes the climb
        return;
    }
    directory.erase(directory.rfind('/') == std::string::npos ? 0 : directory.rfind('/'));
}

bool is_shared(mode_t directory_mode) {
    return (directory_mode & (S_ISVTX | S_IWOTH)) != 0;
}

OSI_FILE_KIND kind_of(const std::string& name, const struct stat& status) {
    if (S_ISREG(status.st_mode)) {
        return OSI_FILE_KIND::REGULAR;
    }
    if (S_ISDIR(status.st_mode)) {
        return OSI_FILE_KIND::DIRECTORY;
    }
    if (S_ISFIFO(status.st_mode)) {
        return OSI_FILE_KIND::PIPE;
    }
    if (S_ISCHR(status.st_mode)) {
        // Opening a terminal this way neither waits for a carrier nor makes it the controlling one.
        const int file = open(name.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        const bool terminal = file >= 0 && isatty(file) == 1;
        if (file >= 0) {
            close(file);
        }
        return terminal ? OSI_FILE_KIND::TERMINAL : OSI_FILE_KIND::DEVICE;
    }
    if (S_ISBLK(status.st_mode)) {
        return OSI_FILE_KIND::DEVICE;
    }
    return OSI_FILE_KIND::OTHER;
}

// The descriptor of standard output or error when the regular file is the one it was given at the start and still
// writes (`program > log`): a write through another opening would land at that opening's end, and the stream's later
// lines, written at its own position, would cover it. -1 otherwise.
int start_stream_writing(const struct stat& file) {
    for (const int descriptor : {STDOUT_FILENO, STDERR_FILENO}) {
        const START_STREAM& start = start_streams[static_cast<size_t>(descriptor)];
        struct stat now {};
        if (start.open && start.device == file.st_dev && start.inode == file.st_ino && fstat(descriptor, &now) == 0 &&
            now.st_dev == file.st_dev && now.st_ino == file.st_ino) {
            return descriptor;
        }
    }
    return -1;
}

void describe_directory(OSI_RESOLVED_NAME& resolved, const std::string& directory) {
    struct stat status {};
    if (stat(directory.empty() ? "/" : directory.c_str(), &status) == 0) {
        resolved.directory_owner = status.st_uid;
        resolved.directory_mode = status.st_mode;
    }
}

std::string joined(std::string directory, std::deque<std::string>& rest) {
    for (; !rest.empty(); rest.pop_front()) {
        if (rest.front() == "..") {
            go_up(directory);
        } else if (rest.front() != ".") {
            directory += '/' + rest.front();
        }
    }
    return directory.empty() ? "/" : directory;
}

}  // namespace

const char* osi_file_kind_name(OSI_FILE_KIND kind) {
    // In the order of OSI_FILE_KIND.
    constexpr const char* NAMES[] = {"missing file", "regular file", "stream of the process's own",
                                     "pipe",         "terminal",     "device",
                                     "directory",    "socket"};
    return NAMES[static_cast<size_t>(kind)];
}

bool OSI_RESOLVED_NAME::foreign() const {
    const bool exists = kind != OSI_FILE_KIND::MISSING && kind != OSI_FILE_KIND::OWN_STREAM;
    // A group of the user's own, as most users have, lets nobody else write.
    const bool group_writes = (mode & S_IWGRP) != 0 && group != getegid();
    return exists && ((owner != geteuid() && owner != 0) || (mode & S_IWOTH) != 0 || group_writes);
}

bool OSI_RESOLVED_NAME::in_shared_directory() const {
    return is_shared(directory_mode);
}

bool OSI_RESOLVED_NAME::is_same_file(int descriptor) const {
    struct stat status {};
    if (fstat(descriptor, &status) != 0) {
        return false;
    }
    if (kind == OSI_FILE_KIND::MISSING) {
        return S_ISREG(status.st_mode);
    }
    return status.st_dev == device && status.st_ino == inode;
}

std::optional<OSI_RESOLVED_NAME> osi_resolve_name(const std::string& native) {
    if (native.empty()) {
        errno = ENOENT;
        return std::nullopt;
    }
    OSI_RESOLVED_NAME resolved;
    std::string directory;  // resolved, without a final '/'; empty for the root
    if (!native.starts_with('/')) {
        std::array<char, PATH_MAX> here{};
        if (getcwd(here.data(), here.size()) != nullptr) {
            directory = here.data();
            if (directory == "/") {
                directory.clear();
            }
        } else if (errno == ENAMETOOLONG || errno == ERANGE) {
            directory = ".";  // deeper than a whole name can reach: names go from it, as the kernel takes them
        } else {
            return std::nullopt;
        }
    }
    std::deque<std::string> rest = components_of(native);
    const bool wants_directory = native.ends_with('/');
    std::string candidate = directory.empty() ? "/" : directory;
    struct stat status {};
    if (rest.empty() && stat(candidate.c_str(), &status) != 0) {
        return std::nullopt;
    }
    while (!rest.empty()) {
        const std::string component = std::move(rest.front());
        rest.pop_front();
        if (component == ".") {
            continue;
        }
        if (component == "..") {
            go_up(directory);
            candidate = directory.empty() ? "/" : directory;
            if (rest.empty() && stat(candidate.c_str(), &status) != 0) {
                return std::nullopt;
            }
            continue;
        }
        if (is_own_descriptor_table(directory) && is_digits(component)) {
            resolved.kind = OSI_FILE_KIND::OWN_STREAM;
            resolved.own_descriptor = std::stoi(component);
            resolved.end = resolved.links == 0 ? native : directory + '/' + component;
            if (fcntl(resolved.own_descriptor, F_GETFD) == -1) {
                return std::nullopt;  // EBADF
            }
            return resolved;
        }
        candidate = directory + '/' + component;
        if (lstat(candidate.c_str(), &status) != 0) {
            if (errno != ENOENT) {
                return std::nullopt;
            }
            resolved.kind = OSI_FILE_KIND::MISSING;
            resolved.directory_missing = !rest.empty();
            if (!resolved.directory_missing) {
                describe_directory(resolved, directory);
            }
            resolved.end = resolved.links == 0 ? native : joined(candidate, rest);
            return resolved;
        }
        if (S_ISLNK(status.st_mode)) {
            if (++resolved.links > MAX_LINKS) {
                errno = ELOOP;
                return std::nullopt;
            }
            struct stat holder {};
            if (stat(directory.empty() ? "/" : directory.c_str(), &holder) != 0) {
                return std::nullopt;
            }
            if (is_shared(holder.st_mode) && status.st_uid != geteuid() && status.st_uid != holder.st_uid) {
                errno = EACCES;  // what the kernel answers for a planted link
                return std::nullopt;
            }
            std::array<char, PATH_MAX> content{};
            const ssize_t length = readlink(candidate.c_str(), content.data(), content.size() - 1);
            if (length < 0) {
                return std::nullopt;
            }
            const std::string_view text(content.data(), static_cast<size_t>(length));
            if (text.starts_with('/')) {
                directory.clear();
            }
            std::deque<std::string> inner = components_of(text);
            rest.insert(rest.begin(), inner.begin(), inner.end());
            if (rest.empty()) {
                candidate = directory.empty() ? "/" : directory;  // a link to "/"
                if (stat(candidate.c_str(), &status) != 0) {
                    return std::nullopt;
                }
            }
            continue;
        }
        if (!rest.empty() && !S_ISDIR(status.st_mode)) {
            errno = ENOTDIR;
            return std::nullopt;
        }
        if (!rest.empty()) {
            directory = candidate;
        }
    }
    if (wants_directory && !S_ISDIR(status.st_mode)) {
        errno = ENOTDIR;
        return std::nullopt;
    }
    const size_t slash = candidate.rfind('/');
    describe_directory(resolved, slash == 0 ? std::string() : candidate.substr(0, slash));
    resolved.end = resolved.links == 0 ? native : candidate;
    resolved.kind = kind_of(candidate, status);
    resolved.device = status.st_dev;
    resolved.inode = status.st_ino;
    resolved.owner = status.st_uid;
    resolved.group = status.st_gid;
    resolved.mode = status.st_mode;
    if (resolved.kind == OSI_FILE_KIND::REGULAR) {
        if (const int stream = start_stream_writing(status); stream >= 0) {
            resolved.kind = OSI_FILE_KIND::OWN_STREAM;
            resolved.own_descriptor = stream;
        }
    }
    return resolved;
}

std::string osi_end_of_links(const std::string& native) {
    const std::optional<OSI_RESOLVED_NAME> resolved = osi_resolve_name(native);
    return resolved && !resolved->directory_missing ? resolved->end : std::string();
}

namespace {

using ROW = std::array<OSI_FILE_ACTION, 8>;  // in the order of OSI_FILE_KIND

constexpr auto REPLACE = OSI_FILE_ACTION::REPLACE;
constexpr auto APPEND = OSI_FILE_ACTION::APPEND;
constexpr auto IN_PLACE = OSI_FILE_ACTION::WRITE_IN_PLACE;
constexpr auto READ = OSI_FILE_ACTION::READ;
constexpr auto BOUNDED = OSI_FILE_ACTION::READ_BOUNDED;
constexpr auto SKIP = OSI_FILE_ACTION::SKIP;
constexpr auto REFUSE = OSI_FILE_ACTION::REFUSE;

struct STORE_POLICY {
    OSI_STORE store;
    const char* name;
    ROW actions;
};

// clang-format off
constexpr STORE_POLICY POLICIES[] = {
    //                                                   missing  regular  own       pipe      terminal  device    directory socket
    {OSI_STORE::REPLACEMENT,     "a replaced file",       {REPLACE, REPLACE, IN_PLACE, IN_PLACE, IN_PLACE, IN_PLACE, REFUSE,   REFUSE}},
    {OSI_STORE::RESULTS,         "the results file",      {APPEND,  APPEND,  APPEND,   APPEND,   APPEND,   APPEND,   REFUSE,   REFUSE}},
    // The header of a segment is written last, at its start.
    {OSI_STORE::SEGMENT,         "a segment",             {REPLACE, REPLACE, REFUSE,   REFUSE,   REFUSE,   REFUSE,   REFUSE,   REFUSE}},
    // They hold credentials, which go nowhere but a file of the user's own.
    {OSI_STORE::PREFERENCES,     "the preferences",       {REPLACE, REPLACE, REFUSE,   REFUSE,   REFUSE,   REFUSE,   REFUSE,   REFUSE}},
    {OSI_STORE::SETTINGS,        "the settings",          {REPLACE, REPLACE, IN_PLACE, IN_PLACE, IN_PLACE, IN_PLACE, REFUSE,   REFUSE}},
    {OSI_STORE::SET_FILE,        "a file of sets",        {REPLACE, REPLACE, IN_PLACE, IN_PLACE, IN_PLACE, IN_PLACE, REFUSE,   REFUSE}},
    {OSI_STORE::SERVICE_REQUEST, "an error report",       {REPLACE, REPLACE, IN_PLACE, IN_PLACE, IN_PLACE, IN_PLACE, REFUSE,   REFUSE}},
    {OSI_STORE::INI_READER,      "a configuration file",  {SKIP,    READ,    BOUNDED,  BOUNDED,  BOUNDED,  BOUNDED,  SKIP,     SKIP}},
    // A download is resumed from the length of what is there, which only a regular file has.
    {OSI_STORE::DOWNLOAD,        "a download",            {APPEND,  APPEND,  REFUSE,   REFUSE,   REFUSE,   REFUSE,   REFUSE,   REFUSE}},
};
// clang-format on

const STORE_POLICY& policy_of(OSI_STORE store) {
    return *std::ranges::find(POLICIES, store, &STORE_POLICY::store);
}

void flush_stream_of(int descriptor) {
    if (descriptor == STDOUT_FILENO || descriptor == STDERR_FILENO) {
        std::fflush(descriptor == STDOUT_FILENO ? stdout : stderr);
    }
}

// Checks the opened file against the resolved one and lets it block again.
OSI_DESCRIPTOR checked(OSI_DESCRIPTOR file, const OSI_RESOLVED_NAME& resolved) {
    if (!file) {
        return file;
    }
    if (!resolved.is_same_file(file.get())) {
        errno = ESTALE;
        return {};
    }
    return file;
}

bool set_blocking(int descriptor) {
    const int flags = fcntl(descriptor, F_GETFL);
    return flags != -1 && fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK) == 0;
}

}  // namespace

const char* osi_store_name(OSI_STORE store) {
    return policy_of(store).name;
}

OSI_FILE_ACTION osi_store_action(OSI_STORE store, OSI_FILE_KIND kind) {
    return policy_of(store).actions[static_cast<size_t>(kind)];
}

std::string osi_refusal_text(OSI_STORE store, OSI_FILE_KIND kind) {
    const std::string what = osi_file_kind_name(kind);
    const bool vowel = std::string_view("aeiou").find(what.front()) != std::string_view::npos;
    return (vowel ? "an " : "a ") + what + " is no place for " + osi_store_name(store);
}

OSI_DESCRIPTOR osi_open_resolved_for_writing(const OSI_RESOLVED_NAME& resolved, bool append, mode_t create_mode,
                                             bool also_read) {
    if (osi_fault_fails(OSI_FAULT_OPEN)) {
        return {};
    }
    if (resolved.kind == OSI_FILE_KIND::OWN_STREAM) {
        flush_stream_of(resolved.own_descriptor);
        return OSI_DESCRIPTOR(fcntl(resolved.own_descriptor, F_DUPFD_CLOEXEC, 0));
    }
    // The end is where the links end, so a link found there now was put there since.
    int flags =
        (also_read ? O_RDWR : O_WRONLY) | O_NOCTTY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW | (append ? O_APPEND : 0);
    if (resolved.kind == OSI_FILE_KIND::MISSING) {
        flags |= O_CREAT;
    }
    OSI_DESCRIPTOR file = checked(
        OSI_DESCRIPTOR(static_cast<int>(TEMP_FAILURE_RETRY(open(resolved.end.c_str(), flags, create_mode)))), resolved);
    if (file && !set_blocking(file.get())) {
        return {};
    }
    return file;
}

OSI_DESCRIPTOR osi_open_resolved_for_reading(const OSI_RESOLVED_NAME& resolved) {
    if (osi_fault_fails(OSI_FAULT_OPEN)) {
        return {};
    }
    constexpr int OWN_FLAGS = O_RDONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK;
    if (resolved.kind == OSI_FILE_KIND::OWN_STREAM) {
        // Opened anew, so that it does not block, whatever the process's own descriptor does.
        const std::string own = "/proc/self/fd/" + std::to_string(resolved.own_descriptor);
        return OSI_DESCRIPTOR(static_cast<int>(TEMP_FAILURE_RETRY(open(own.c_str(), OWN_FLAGS))));
    }
    constexpr int FLAGS = O_RDONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW;
    OSI_DESCRIPTOR file =
        checked(OSI_DESCRIPTOR(static_cast<int>(TEMP_FAILURE_RETRY(open(resolved.end.c_str(), FLAGS)))), resolved);
    if (file && resolved.kind == OSI_FILE_KIND::REGULAR && !set_blocking(file.get())) {
        return {};
    }
    return file;
}

std::optional<OSI_BOUNDED_READ> osi_read_bounded(int descriptor, size_t limit, std::chrono::milliseconds wait) {
    using CLOCK = std::chrono::steady_clock;
    const CLOCK::time_point deadline = CLOCK::now() + wait;
    OSI_BOUNDED_READ read;
    std::array<char, 64 * 1024> buffer{};
    // A pipe reads as ended while no writer has come yet; it has ended once the poll says that its writers hung up.
    struct stat status {};
    bool ended = fstat(descriptor, &status) != 0 || !S_ISFIFO(status.st_mode);
    // One byte past the limit tells a file that ends there from one that goes on.
    const size_t most = limit == SIZE_MAX ? limit : limit + 1;
    while (read.bytes.size() < most) {
        const size_t wanted = std::min(buffer.size(), most - read.bytes.size());
        const ssize_t count = TEMP_FAILURE_RETRY(::read(descriptor, buffer.data(), wanted));
        if (count > 0) {
            read.bytes.append(buffer.data(), static_cast<size_t>(count));
            continue;
        }
        if (count == 0 && ended) {
            read.complete = true;
            return read;
        }
        if (count < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
            return std::nullopt;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - CLOCK::now());
        pollfd ready{.fd = descriptor, .events = POLLIN, .revents = 0};
        if (left.count() <= 0 || TEMP_FAILURE_RETRY(poll(&ready, 1, static_cast<int>(left.count()))) <= 0) {
            return read;
        }
        ended = ended || (ready.revents & POLLHUP) != 0;
    }
    read.bytes.resize(limit);
    return read;
}
