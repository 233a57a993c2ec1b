#include "trelk/nuk/osi/osi_wait.h"

#include <algorithm>
#include <thread>

namespace {

using std::chrono::microseconds;
using std::chrono::milliseconds;

constexpr microseconds FIRST_PAUSE = milliseconds(1);
// Short enough that a released lock is noticed at once as a user sees it, long enough to cost nothing while it waits.
constexpr microseconds LONGEST_PAUSE = milliseconds(50);

}  // namespace

OSI_DEADLINE osi_deadline_after(milliseconds limit) {
    const OSI_DEADLINE now = std::chrono::steady_clock::now();
    if (limit <= milliseconds::zero()) {
        return now;
    }
    // Compared in the clock's own unit, so that a huge limit cannot overflow it.
    const auto room = std::chrono::duration_cast<milliseconds>(OSI_NO_DEADLINE - now);
    return limit >= room ? OSI_NO_DEADLINE : now + limit;
}

bool osi_wait_until(OSI_DEADLINE deadline, const std::function<bool()>& attempt) {
    for (microseconds pause = FIRST_PAUSE;; pause = std::min(pause * 3 / 2, LONGEST_PAUSE)) {
        if (attempt()) {
            return true;
        }
        const OSI_DEADLINE now = std::chrono::steady_clock::now();
        if (now >= deadline) {
            return false;
        }
        std::this_thread::sleep_until(deadline - now > pause ? now + pause : deadline);
    }
}
