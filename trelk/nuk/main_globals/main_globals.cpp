#include "trelk/nuk/main_globals/main_globals.h"

namespace {

// The initial-exec model never allocates, which a fault handler could not afford.
__attribute__((tls_model("initial-exec"))) constinit thread_local std::atomic<bool> termination_requested = false;

}  // namespace

constinit std::atomic<MAIN_SEH_CALLBACK> main_seh_callback = nullptr;
constinit std::atomic<MAIN_TERMINATOR_CALLBACK> main_terminator_callback = nullptr;

bool main_eh_enabled() {
    return true;
}

bool main_terminate_called(bool set) {
    return set ? termination_requested.exchange(true) : termination_requested.load();
}
