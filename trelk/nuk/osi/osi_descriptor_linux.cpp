#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "trelk/nuk/osi/osi_descriptor.h"

#include "trelk/nuk/osi/internal/osi_fault_point.h"

void OSI_DESCRIPTOR::reset(int descriptor) {
    if (m_descriptor >= 0) {
        const int error = errno;
        osi_fault_fails(OSI_FAULT_CLOSE);  // counted, but its failure would be ignored here all the same
        close(m_descriptor);
        errno = error;
    }
    m_descriptor = descriptor;
}

bool osi_close_on_exec(int descriptor) {
    const int flags = fcntl(descriptor, F_GETFD);
    return flags >= 0 && fcntl(descriptor, F_SETFD, flags | FD_CLOEXEC) == 0;
}

bool osi_write_all(int descriptor, std::string_view bytes) {
    while (!bytes.empty()) {
        if (osi_fault_fails(OSI_FAULT_WRITE)) {
            return false;
        }
        const ssize_t written = TEMP_FAILURE_RETRY(write(descriptor, bytes.data(), bytes.size()));
        if (written < 0) {
            return false;
        }
        bytes.remove_prefix(written);
    }
    return true;
}
