// The one wait of this project's locks: for something that another process or thread is to give up, within a time
// limit. Callers that can block on the thing itself (a lock on an open file, with no deadline) do so instead.
//
//     const OSI_DEADLINE deadline = osi_deadline_after(std::chrono::seconds(2));
//     if (!osi_wait_until(deadline, [&] { return try_once(); })) { ... timed out ... }
#pragma once

#include <chrono>
#include <functional>

#include "trelk/nuk/osi/osi_export.h"

using OSI_DEADLINE = std::chrono::steady_clock::time_point;

// Waits for as long as it takes.
inline constexpr OSI_DEADLINE OSI_NO_DEADLINE = OSI_DEADLINE::max();

// The deadline of a time limit counted from now. A limit of zero or less is now itself, which leaves time for one
// attempt; milliseconds::max() is OSI_NO_DEADLINE, and so is any limit too long for the clock.
OSI_EXPORT OSI_DEADLINE osi_deadline_after(std::chrono::milliseconds limit);

// Calls `attempt` until it returns true: at once, then after pauses that grow from 1 ms to 50 ms, the last of them cut
// short so that the last attempt falls on the deadline. False when the deadline passed without success; the wait then
// ends within the wake-up latency of the scheduler and one attempt after the deadline, never before it. Any thread may
// call it; it holds nothing of its own while it sleeps.
OSI_EXPORT bool osi_wait_until(OSI_DEADLINE deadline, const std::function<bool()>& attempt);
