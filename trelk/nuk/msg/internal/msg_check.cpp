#include "trelk/nuk/msg/internal/msg_check.h"

#include <boost/assert.hpp>

namespace {

// The function's name is not passed on.
[[noreturn]] void msg_internal_error_report(const char* expression, const char* /*function*/, const char* file,
                                            long line) {
    MSG_INTERNAL_ERROR::report(expression, "MSG", file, static_cast<int>(line));
}

}  // namespace

// Boost calls these because the library is built with BOOST_ENABLE_ASSERT_HANDLER, and a failed check of Boost's
// becomes an internal error of this library.
namespace boost {

void assertion_failed(const char* expression, const char* function, const char* file, long line) {
    msg_internal_error_report(expression, function, file, line);
}

void assertion_failed_msg(const char* /*expression*/, const char* message, const char* function, const char* file,
                          long line) {
    msg_internal_error_report(message, function, file, line);
}

}  // namespace boost
