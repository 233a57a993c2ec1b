#include "trelk/nuk/osi/osi_private_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "trelk/nuk/osi/internal/osi_fault_point.h"
#include "trelk/nuk/osi/osi_descriptor.h"
#include "trelk/nuk/osi/osi_file_io.h"

namespace {

bool is_private(const struct stat& status) {
    return status.st_uid == geteuid() && (status.st_mode & (S_IRWXG | S_IRWXO)) == 0;
}

}  // namespace

unsigned osi_user_id() {
    return geteuid();
}

bool osi_make_private_directory(const std::string& native) {
    mkdir(native.c_str(), S_IRWXU);
    struct stat status {};
    return lstat(native.c_str(), &status) == 0 && S_ISDIR(status.st_mode) && is_private(status);
}

bool osi_publish_private_file(const std::string& native, std::span<const std::byte> bytes) {
    if (osi_fault_fails(OSI_FAULT_OPEN)) {
        return false;
    }
    std::string aside = native + ".XXXXXX";
    const OSI_DESCRIPTOR file(mkostemp(aside.data(), O_CLOEXEC));  // which gives it the mode 0600
    if (!file) {
        return false;
    }
    const bool published = osi_write_all(file.get(), {reinterpret_cast<const char*>(bytes.data()), bytes.size()}) &&
                           osi_sync(file.get()) && !osi_fault_fails(OSI_FAULT_LINK) &&
                           link(aside.c_str(), native.c_str()) == 0;
    const int error = errno;
    if (!osi_fault_fails(OSI_FAULT_UNLINK)) {
        unlink(aside.c_str());
    }
    errno = error;
    return published;
}

bool osi_read_private_file(const std::string& native, std::span<std::byte> buffer) {
    if (osi_fault_fails(OSI_FAULT_OPEN)) {
        return false;
    }
    // O_NONBLOCK keeps a planted pipe or device from holding up the open.
    const OSI_DESCRIPTOR file(open(native.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
    struct stat status {};
    return file && fstat(file.get(), &status) == 0 && S_ISREG(status.st_mode) && is_private(status) &&
           osi_read_at(file.get(), 0, buffer) == buffer.size();
}
