// Boost calls these because the library is built with BOOST_ENABLE_ASSERT_HANDLER. They are not exported, so the
// assertions of other modules never arrive here.
#include <boost/assert.hpp>

#include "trelk/nuk/msg/crash/msg_internal_error.h"

void boost::assertion_failed(const char* expression, const char* /*function*/, const char* file, long line) {
    MSG_INTERNAL_ERROR::report(expression, "DCL", file, static_cast<int>(line));
}

void boost::assertion_failed_msg(const char* expression, const char* /*message*/, const char* function,
                                 const char* file, long line) {
    assertion_failed(expression, function, file, line);
}
