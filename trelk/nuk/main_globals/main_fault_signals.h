// The signals that the module guard turns into fault reports.
#pragma once

#include <csignal>

// A thread that blocks signals leaves these open, or a fault of its own would go unreported.
inline constexpr int MAIN_FAULT_SIGNALS[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGTRAP};
