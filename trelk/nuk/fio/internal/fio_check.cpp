#include "trelk/nuk/fio/internal/fio_check.h"

#include <boost/assert.hpp>

// The library is built with BOOST_ENABLE_ASSERT_HANDLER, which makes Boost's own checks internal errors of ours.
void boost::assertion_failed(const char* expression, const char* /*function*/, const char* file, long line) {
    err_report_internal_error(expression, "FIO", file, static_cast<int>(line));
}

void boost::assertion_failed_msg(const char* /*expression*/, const char* message, const char* /*function*/,
                                 const char* file, long line) {
    err_report_internal_error(message, "FIO", file, static_cast<int>(line));
}
