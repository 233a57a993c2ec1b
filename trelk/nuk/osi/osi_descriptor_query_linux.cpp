#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "trelk/nuk/osi/osi_descriptor_query.h"

bool osi_descriptor_is_open(int descriptor) {
    const int error = errno;
    const bool is_open = fcntl(descriptor, F_GETFD) != -1;
    errno = error;
    return is_open;
}

bool osi_descriptor_is_terminal(int descriptor) {
    const int error = errno;
    const bool is_terminal = isatty(descriptor) == 1;
    errno = error;
    return is_terminal;
}
