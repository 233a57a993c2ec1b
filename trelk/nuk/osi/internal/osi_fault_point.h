// Where the operations of this library ask whether a test wants them to fail (see osi_fault_injection.h).
#pragma once

#include <atomic>

#include "trelk/nuk/osi/osi_fault_injection.h"

extern std::atomic<bool> g_osi_fault_planned;
extern std::atomic<bool> g_osi_refuses_anonymous_files;

// Counts the call and says whether it is the one to fail, with errno set for it.
bool osi_fault_counts_and_fails(OSI_FAULT_CALL call);

// True, with errno set, when this call is to fail. Costs one relaxed load while no test has set a plan.
inline bool osi_fault_fails(OSI_FAULT_CALL call) {
    return g_osi_fault_planned.load(std::memory_order_relaxed) && osi_fault_counts_and_fails(call);
}
