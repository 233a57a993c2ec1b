// What the interprocess locks have in common.
#pragma once

#include <cstdint>

#include "trelk/nuk/thr/thr_export.h"

extern "C" {

// A process-wide switch, off at first, by which callers agree whether to lock their files. The locks themselves work
// the same either way.
THR_EXPORT void thr_enable_interprocess_mode();
THR_EXPORT void thr_disable_interprocess_mode();
THR_EXPORT bool thr_is_interprocess_mode();

// The last extension of every lock file, without its dot.
THR_EXPORT const char* thr_get_interprocess_file_extension();

// Whether a process of that id, of any user, exists and has not ended.
THR_EXPORT bool thr_is_pid_active(int32_t process_id);
}

// Turns the interprocess mode on until the end of a test's scope.
class THR_EXPORT THR_ENABLE_INTERPROCESS_FOR_UTST {
public:
    THR_ENABLE_INTERPROCESS_FOR_UTST();
    ~THR_ENABLE_INTERPROCESS_FOR_UTST();

    THR_ENABLE_INTERPROCESS_FOR_UTST(const THR_ENABLE_INTERPROCESS_FOR_UTST&) = default;
    THR_ENABLE_INTERPROCESS_FOR_UTST& operator=(const THR_ENABLE_INTERPROCESS_FOR_UTST&);

private:
    bool m_saved_mode;
};
