#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>

#include "trelk/nuk/osi/osi_debugger.h"
#include "trelk/nuk/osi/osi_descriptor.h"

bool osi_is_debugger_attached() {
    const OSI_DESCRIPTOR file(open("/proc/self/status", O_RDONLY | O_CLOEXEC));
    char buffer[1024];  // the field is among the first ten lines
    const ssize_t size = TEMP_FAILURE_RETRY(read(file.get(), buffer, sizeof buffer));
    const std::string_view status(buffer, size > 0 ? size : 0);
    return status.find("\nTracerPid:\t") != std::string_view::npos &&
           status.find("\nTracerPid:\t0") == std::string_view::npos;
}
