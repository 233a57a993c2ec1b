#include "trelk/nuk/thr/thr_interprocess.h"

#include <atomic>

#include "trelk/nuk/thr/internal/thr_process_table.h"

namespace {

constinit std::atomic<bool> interprocess_mode = false;

}  // namespace

void thr_enable_interprocess_mode() {
    interprocess_mode = true;
}

void thr_disable_interprocess_mode() {
    interprocess_mode = false;
}

bool thr_is_interprocess_mode() {
    return interprocess_mode;
}

const char* thr_get_interprocess_file_extension() {
    return "flock";
}

bool thr_is_pid_active(int32_t process_id) {
    if (process_id < 1 || !thr_process_exists(process_id)) {
        return false;
    }
    // The facts of another user's process may be hidden.
    const std::optional<THR_PROCESS_FACTS> facts = thr_read_process_facts(process_id);
    return facts ? !facts->ended : thr_process_exists(process_id);
}

THR_ENABLE_INTERPROCESS_FOR_UTST::THR_ENABLE_INTERPROCESS_FOR_UTST() : m_saved_mode(interprocess_mode.exchange(true)) {}

THR_ENABLE_INTERPROCESS_FOR_UTST::~THR_ENABLE_INTERPROCESS_FOR_UTST() {
    interprocess_mode = m_saved_mode;
}

THR_ENABLE_INTERPROCESS_FOR_UTST& THR_ENABLE_INTERPROCESS_FOR_UTST::operator=(const THR_ENABLE_INTERPROCESS_FOR_UTST&) =
    default;
