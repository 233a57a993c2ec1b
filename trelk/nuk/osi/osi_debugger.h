#pragma once

#include "trelk/nuk/osi/osi_export.h"

// Whether a debugger is tracing this process. Does not allocate, so it may be called from a signal handler.
OSI_EXPORT bool osi_is_debugger_attached();
