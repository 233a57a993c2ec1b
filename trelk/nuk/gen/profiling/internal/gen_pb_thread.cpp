#include "trelk/nuk/gen/profiling/internal/gen_pb_thread.h"

#include "trelk/nuk/err/err_check.h"
#include "trelk/nuk/gen/gen_debug.h"

namespace GEN_PB {

std::atomic<std::thread::id> l_gen_pb_thread;

void consistency_failure(const char* text, const char* file, int line) {
    if (!gen_debug_is_customer_build()) {
        err_report_internal_error(text, "GEN", file, line);
    }
    l_gen_pb_thread = std::thread::id{};
}

}  // namespace GEN_PB
