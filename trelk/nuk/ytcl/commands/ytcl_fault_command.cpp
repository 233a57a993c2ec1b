// zfault, which crashes the process on purpose.

#include <cstdint>
#include <cstdlib>
#include <stdexcept>

#include "trelk/nuk/ytcl/commands/internal/ytcl_commands.h"

namespace {

// A real fault rather than a raised signal, so that the report sees what it would see in a crash.
__attribute__((no_sanitize("undefined"))) void write_through_null() {
    volatile int* volatile nowhere = nullptr;
    *nowhere = 0;
}

}  // namespace

int ytcl_run_zfault(const YTCL_CALL& call) {
    if (call.has(YTCL_ARG_ERROR_NULL)) {
        write_through_null();
    } else if (call.has(YTCL_ARG_OVER_MALLOC)) {
        // The system grants far more than it has, so the fault cannot wait for a refusal.
        void* volatile block = std::malloc(UINT32_MAX);
        write_through_null();
        std::free(block);
    } else if (call.has(YTCL_ARG_STD_SEGFAULT)) {
        throw std::out_of_range("invalid vector subscript");
    }
    return TCL_OK;
}
