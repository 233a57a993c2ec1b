#include "trelk/nuk/osi/osi_wait.h"

#include <gmock/gmock.h>

namespace {

using namespace std::chrono_literals;
using std::chrono::milliseconds;
using std::chrono::steady_clock;

TEST(Wait, EndsAtTheFirstSuccess) {
    int attempts = 0;
    EXPECT_TRUE(osi_wait_until(OSI_NO_DEADLINE, [&] { return ++attempts == 5; }));
    EXPECT_EQ(attempts, 5);
}

// A deadline that has passed still leaves one attempt; each later one falls within the time, the last on the deadline.
TEST(Wait, TriesUntilTheDeadlineAndNoLonger) {
    for (const milliseconds limit : {-5ms, 0ms, 1ms, 23ms, 400ms}) {
        int attempts = 0;
        auto last = steady_clock::now();
        const OSI_DEADLINE deadline = osi_deadline_after(limit);
        EXPECT_FALSE(osi_wait_until(deadline, [&] {
            ++attempts;
            last = steady_clock::now();
            return false;
        }));
        const auto ended = steady_clock::now();
        if (limit <= 0ms) {
            EXPECT_EQ(attempts, 1) << limit.count();
        } else {
            EXPECT_GT(attempts, 1) << limit.count();
            EXPECT_GE(last, deadline) << limit.count();
        }
        // The margin is a busy machine's wake-up; an overrun of the back-off itself would be hundreds of milliseconds.
        EXPECT_LT(ended - deadline, 100ms) << limit.count();
    }
}

TEST(Wait, AVeryLongLimitHasNoDeadline) {
    EXPECT_EQ(osi_deadline_after(milliseconds::max()), OSI_NO_DEADLINE);
    EXPECT_EQ(osi_deadline_after(std::chrono::duration_cast<milliseconds>(steady_clock::duration::max())),
              OSI_NO_DEADLINE);
    const auto before = steady_clock::now();
    const OSI_DEADLINE deadline = osi_deadline_after(10s);
    EXPECT_GE(deadline - before, 10s);
    EXPECT_LE(deadline - steady_clock::now(), 10s);
}

}  // namespace
