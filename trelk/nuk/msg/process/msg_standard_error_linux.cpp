#include <fcntl.h>
#include <unistd.h>

#include "trelk/nuk/msg/process/internal/msg_standard_error.h"

bool msg_has_standard_error() {
    return fcntl(STDERR_FILENO, F_GETFD) != -1;
}
