// set_file_lock, with which scripts in several processes try out the interprocess locks.

#include <cstdio>
#include <optional>

#include "trelk/h/brenvox_exception_sys.h"
#include "trelk/nuk/thr/thr_interprocess_mutex.h"
#include "trelk/nuk/thr/thr_interprocess_rw_sem.h"
#include "trelk/nuk/ytcl/commands/internal/ytcl_commands.h"
#include "trelk/nuk/ytcl/interpreter/ytcl_eval.h"
#include "trelk/nuk/ytcl/objects/internal/ytcl_object_state.h"
#include "trelk/nuk/ytcl/output/ytcl_output.h"
#include "trelk/nuk/ytcl/text/ytcl_text.h"

namespace {

constexpr char DEFAULT_LOCK_NAME[] = "__file_lock";

// The locks of one name. The holds are counted because a script, which is not told how a try went, may release a lock
// that it never got.
struct FILE_LOCKS {
    explicit FILE_LOCKS(const char* lock_name) : name(lock_name), mutex(lock_name), rw_semaphore(lock_name) {}

    std::string name;
    THR_IP_MUTEX_OBJ mutex;
    THR_IP_READ_WRITE_SEMAPHORE rw_semaphore;
    int mutex_holds = 0;
    int read_holds = 0;
    int write_holds = 0;
};

YTCL_OUTLIVES_INTERPRETER std::optional<FILE_LOCKS> g_locks;

struct LOCK_KIND {
    const char* lock_prompt;
    const char* try_prompt;
    const char* release_prompt;
    int FILE_LOCKS::*holds;
    void (*lock)(FILE_LOCKS&);  // throws BRENVOX_EXCEPTION when it fails
    bool (*try_lock)(FILE_LOCKS&);
    void (*unlock)(FILE_LOCKS&);
};

constexpr LOCK_KIND MUTEX = {
    "Press <RETURN> to lock MUTEX",
    "Press <RETURN> to TRY lock MUTEX",
    "Press <RETURN> to release MUTEX",
    &FILE_LOCKS::mutex_holds,
    [](FILE_LOCKS& locks) { locks.mutex.lock(); },
    [](FILE_LOCKS& locks) { return locks.mutex.try_lock().has_value(); },
    [](FILE_LOCKS& locks) { locks.mutex.unlock(); },
};

constexpr LOCK_KIND READER = {
    "Press <RETURN> to get READ semaphore",
    "Press <RETURN> to TRY and get READ semaphore",
    "Press <RETURN> to release READ semaphore",
    &FILE_LOCKS::read_holds,
    [](FILE_LOCKS& locks) { locks.rw_semaphore.read_lock(); },
    [](FILE_LOCKS& locks) { return locks.rw_semaphore.try_read_lock(); },
    [](FILE_LOCKS& locks) { locks.rw_semaphore.read_unlock(); },
};

constexpr LOCK_KIND WRITER = {
    "Press <RETURN> to get WRITE semaphore",
    "Press <RETURN> to TRY and get WRITE semaphore",
    "Press <RETURN> to release WRITE semaphore",
    &FILE_LOCKS::write_holds,
    [](FILE_LOCKS& locks) { locks.rw_semaphore.write_lock(); },
    [](FILE_LOCKS& locks) { return locks.rw_semaphore.try_write_lock(); },
    [](FILE_LOCKS& locks) { locks.rw_semaphore.write_unlock(); },
};

const LOCK_KIND* chosen_kind(const YTCL_CALL& call) {
    if (call.has(YTCL_ARG_GET_MUTEX)) {
        return &MUTEX;
    }
    if (call.has(YTCL_ARG_GET_RW_SEM)) {
        return call.has(YTCL_ARG_READ) ? &READER : &WRITER;
    }
    return nullptr;
}

void announce(const YTCL_CALL& call, const char* text) {
    if (call.has(YTCL_ARG_INTERACTIVE)) {
        ytcl_tcl_eval(call.interp, ytcl_make_list({"post_message", text}), false);
        Tcl_ResetResult(call.interp);
    }
}

void wait_for_user(const YTCL_CALL& call, const char* prompt) {
    announce(call, prompt);
    if (call.has(YTCL_ARG_INTERACTIVE)) {
        std::getchar();
    }
}

void release(const YTCL_CALL& call, const LOCK_KIND& kind, FILE_LOCKS& locks) {
    wait_for_user(call, kind.release_prompt);
    if (locks.*kind.holds > 0) {
        kind.unlock(locks);
        --(locks.*kind.holds);
    }
}

void acquire(const YTCL_CALL& call, const LOCK_KIND& kind, FILE_LOCKS& locks) {
    if (!call.has(YTCL_ARG_TRY)) {
        wait_for_user(call, kind.lock_prompt);
        kind.lock(locks);
        ++(locks.*kind.holds);
        return;
    }
    wait_for_user(call, kind.try_prompt);
    const bool acquired = kind.try_lock(locks);
    locks.*kind.holds += acquired ? 1 : 0;
    announce(call, acquired ? "Got it!" : "Failed!");
}

bool hold_scoped_mutex(const YTCL_CALL& call, const char* name, const FILE_LOCKS& locks) {
    // A second mutex of that name would wait for this very process.
    if (locks.mutex_holds > 0 && locks.name == name) {
        return false;
    }
    THR_IP_MUTEX_OBJ mutex(name);
    const THR_IP_SCOPED_MUTEX scope(&mutex);
    if (scope.was_lock_successful()) {
        wait_for_user(call, "Press <RETURN> to release SCOPED mutex");
    }
    return scope.was_lock_successful();
}

int lock_or_unlock(const YTCL_CALL& call, const char* name, FILE_LOCKS& locks) {
    const LOCK_KIND* kind = chosen_kind(call);
    if (call.has(YTCL_ARG_UNLOCK)) {
        announce(call, "Begin: Unlocking");
        if (kind != nullptr) {
            release(call, *kind, locks);
        }
        announce(call, "End: Unlocking");
        return TCL_OK;
    }

    announce(call, "Begin: Locking");
    if (kind != nullptr) {
        acquire(call, *kind, locks);
    } else if (call.has(YTCL_ARG_GET_SCOPED_MUTEX) && !hold_scoped_mutex(call, name, locks)) {
        ytcl_error_msg_impl(call.interp, "ERROR: Can't lock the mutex: %s.", name);
        return TCL_ERROR;
    }
    announce(call, "End: Locking");
    return TCL_OK;
}

}  // namespace

int ytcl_run_set_file_lock(const YTCL_CALL& call) {
    const char* setup_name = call.option(YTCL_ARG_SETUP);
    const bool is_setup = *setup_name != '\0';
    const char* name = is_setup ? setup_name : DEFAULT_LOCK_NAME;
    try {
        if (is_setup || !g_locks) {
            g_locks.emplace(name);
        }
        return lock_or_unlock(call, name, *g_locks);
    } catch (const BRENVOX_EXCEPTION& failure) {
        ytcl_error_msg_impl(call.interp, "ERROR: %s", failure.message().to_string().c_str());
        return TCL_ERROR;
    }
}
