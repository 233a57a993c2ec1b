#include "trelk/nuk/fio/internal/fio_check.h"

#include <boost/assert.hpp>
#include <cerrno>
#include <cstdarg>

#include "trelk/nuk/mem/mem_messages.h"

void fio_debug_message(const char* format, ...) {
    const int error = errno;
    va_list args;
    va_start(args, format);
    mem_msg_local_vdebug("FIO", format, args);
    va_end(args);
    errno = error;
}

// The library is built with BOOST_ENABLE_ASSERT_HANDLER, which makes Boost's own checks internal errors of ours.
void boost::assertion_failed(const char* expression, const char* /*function*/, const char* file, long line) {
    err_report_internal_error(expression, "FIO", file, static_cast<int>(line));
}

void boost::assertion_failed_msg(const char* /*expression*/, const char* message, const char* /*function*/,
                                 const char* file, long line) {
    err_report_internal_error(message, "FIO", file, static_cast<int>(line));
}
