#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "trelk/nuk/osi/internal/osi_fault_point.h"
#include "trelk/nuk/osi/internal/osi_fopen_mode.h"
#include "trelk/nuk/osi/osi_descriptor.h"
#include "trelk/nuk/osi/osi_native_path.h"
#include "trelk/nuk/osi/osi_sys.h"

// Unlike assert, this holds in every kind of build.
#define OSI_ASSERT(condition, text) ((condition) ? void(0) : fail_assertion(text, __LINE__))

namespace {

constexpr int NEW_FILE_MODE = 0666;

static_assert(OSI_O_RDONLY == O_RDONLY && OSI_O_WRONLY == O_WRONLY && OSI_O_RDWR == O_RDWR);

constexpr std::pair<int, int> KERNEL_FLAGS[] = {
    {OSI_O_APPEND, O_APPEND}, {OSI_O_NOINHERIT, O_CLOEXEC}, {OSI_O_CREAT, O_CREAT},
    {OSI_O_TRUNC, O_TRUNC},   {OSI_O_EXCL, O_EXCL},
};

// Ends as a failed standard assertion does, by SIGABRT, which leaves a core or stops a debugger where it failed.
[[noreturn]] void fail_assertion(const char* text, int line) {
    std::fprintf(stderr, "Assertion failed: %s, file %s, line %d\n", text, __FILE__, line);
    std::abort();
}

// Warns of flags that make no sense together and drops them: the kernel would empty a file opened for reading.
int without_improper_flags(int flags) {
    const int access = flags & OSI_O_ACCESS_MASK;
    if (access == OSI_O_ACCESS_MASK) {
        std::fprintf(stderr, "Improper or unspecified R/W file open flag: %0x\n", access);
    }
    if ((flags & OSI_O_EXCL) != 0 && (flags & OSI_O_CREAT) == 0) {
        std::fputs("Improper use of _O_EXCL file open flag\n", stderr);
        flags &= ~OSI_O_EXCL;
    }
    if ((flags & OSI_O_TRUNC) != 0 && access != OSI_O_WRONLY && access != OSI_O_RDWR) {
        std::fputs("Improper use of _O_TRUNC file open flag\n", stderr);
        flags &= ~OSI_O_TRUNC;
    }
    return flags;
}

int kernel_flags(int flags) {
    int result = flags & OSI_O_ACCESS_MASK;
    for (const auto& [ours, kernels] : KERNEL_FLAGS) {
        result |= (flags & ours) != 0 ? kernels : 0;
    }
    return result;
}

// The kernel itself refuses a directory, unless it is only to be read.
bool is_unwanted_directory(const OSI_DESCRIPTOR& file, int flags) {
    struct stat status;
    return (flags & (OSI_O_ACCESS_MASK | OSI_O_CREAT | OSI_O_OBTAIN_DIR)) == 0 && fstat(file.get(), &status) == 0 &&
           S_ISDIR(status.st_mode);
}

const char* stream_mode(int flags) {
    const bool appends = (flags & OSI_O_APPEND) != 0;
    switch (flags & OSI_O_ACCESS_MASK) {
        case OSI_O_WRONLY:
            return appends ? "a" : "w";
        case OSI_O_RDWR:
            return appends ? "a+" : "r+";
        default:
            return "r";
    }
}

}  // namespace

int osi_open(const char* path, int flags, int mode) {
    return osi_open_native(osi_native_path(path), flags, mode);
}

int osi_open_native(const std::string& native, int flags, int mode) {
    flags = without_improper_flags(flags);
    if (osi_fault_fails(OSI_FAULT_OPEN)) {
        return -1;
    }
    OSI_DESCRIPTOR file(TEMP_FAILURE_RETRY(open(native.c_str(), kernel_flags(flags), mode)));
    if (!file) {
        return -1;
    }
    if (is_unwanted_directory(file, flags)) {
        errno = EISDIR;
        return -1;
    }
    if ((flags & OSI_O_TEMPORARY) != 0 && (osi_fault_fails(OSI_FAULT_UNLINK) || unlink(native.c_str()) != 0)) {
        return -1;
    }
    if ((flags & (OSI_O_SEQUENTIAL | OSI_O_RANDOM)) != 0) {
        posix_fadvise(file.get(), 0, 0, (flags & OSI_O_SEQUENTIAL) != 0 ? POSIX_FADV_SEQUENTIAL : POSIX_FADV_RANDOM);
    }
    return file.release();
}

FILE* osi_fopen(const char* path, const char* mode) {
    const auto [flags, is_valid] = osi_parse_fopen_mode(mode);
    OSI_ASSERT((flags & OSI_O_ACCESS_MASK) != OSI_O_ACCESS_MASK,
               "oflags == O_RDONLY || oflags == O_WRONLY || oflags == O_RDWR");
    OSI_ASSERT(is_valid, "error_flag == 0");

    OSI_DESCRIPTOR file(osi_open(path, flags, NEW_FILE_MODE));
    FILE* stream = file ? fdopen(file.get(), stream_mode(flags)) : nullptr;
    if (stream != nullptr) {
        (void)file.release();
    }
    return stream;
}
