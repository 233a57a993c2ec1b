#pragma once

#include "trelk/nuk/err/err_export.h"
#include "trelk/nuk/main_globals/main_emergency.h"

// Ends the process with exit code 2 unless it is destroyed within 30 seconds. A fatal report runs under one, because
// the code that crashed may still hold a lock that the report needs. Safe to use inside a signal handler.
class ERR_EXPORT ERR_WATCHDOG {
public:
    ERR_WATCHDOG();

private:
    MAIN_THREAD_ALARM m_alarm;
};
