#include "trelk/nuk/thr/thr_pump.h"

#include "testing/fresh_process.h"
#include "trelk/nuk/thr/tests/thr_expectations.h"
#include "trelk/nuk/thr/thr_process.h"

namespace {

using brenvox_testing::ran_in_fresh_process;

int pending = 0;

// The hooks go when the test ends, and an exit request that no pump took is withdrawn.
class ThrPump : public testing::Test {
    void SetUp() override {
        pending = 0;
        thr_win32_set_message_source_func([] { return pending > 0; }, [] { --pending; });
    }
    void TearDown() override {
        thr_win32_set_message_source_func(nullptr, nullptr);
        thr_win32_set_msg_pump_func(nullptr);
        thr_qt_set_process_event_func(nullptr);
        if (thr_win32_pump_exit_event != nullptr) {
            thr_event_reset(thr_win32_pump_exit_event);
        }
    }
};

TEST_F(ThrPump, CountsWhatItDispatches) {
    const struct {
        int queued;
        uintptr_t limit;
        intptr_t result;
        int left;
    } cases[] = {{3, 250, 3, 0}, {3, 0, 0, 0}, {5, 2, 3, 2}};
    for (const auto& [queued, limit, result, left] : cases) {
        pending = queued;
        EXPECT_EQ(thr_win32_pump_messages(limit), result);
        EXPECT_EQ(pending, left);
    }
}

TEST_F(ThrPump, AnExitRequestLeavesTheMessageQueued) {
    thr_win32_post_pump_exit_event();
    EXPECT_EQ(thr_win32_pump_messages(250), 0);
    pending = 1;
    EXPECT_EQ(thr_win32_pump_messages(250), 95134);
    EXPECT_EQ(thr_win32_pump_messages(250), 1);
}

// A quit request is never taken back, and the GUI toolkit's exit event, once made, stays: each runs in a new copy of
// the program.
TEST_F(ThrPump, AQuitRequestStaysQueuedWithoutHangingThePump) {
    if (ran_in_fresh_process()) {
        return;
    }
    thr_process_exit(5);
    EXPECT_EQ(thr_win32_pump_messages(0), 0);
    EXPECT_EQ(thr_win32_pump_messages(250), 251);
}

TEST_F(ThrPump, HooksRunOnlyOnTheMainThread) {
    if (ran_in_fresh_process()) {
        return;
    }
    EXPECT_EQ(thr_qt_process_events(), 0);
    EXPECT_EQ(thr_qt_post_exit_event(), 0);
    EXPECT_EQ(thr_qt_exit_event, nullptr);

    thr_win32_set_msg_pump_func([](uintptr_t limit) { return -static_cast<intptr_t>(limit); });
    thr_qt_set_process_event_func([] { ++pending; });
    EXPECT_EQ(on_another_thread([] { return thr_win32_pump_messages(7); }), 0);
    EXPECT_EQ(on_another_thread(thr_qt_process_events), 95134);
    EXPECT_EQ(thr_win32_pump_messages(7), -7);
    EXPECT_EQ(thr_qt_process_events(), 95134);
    EXPECT_EQ(pending, 1);
    EXPECT_EQ(thr_qt_post_exit_event(), 1);
    EXPECT_EQ(thr_event_is_posted(thr_qt_exit_event), 1);
}

TEST_F(ThrPump, RegisteredMessagesIgnoreCase) {
    const uint32_t number = thr_win32_get_registered_message("Refresh");
    EXPECT_EQ(number & ~0x3FFFu, 0xC000u);
    EXPECT_EQ(number, thr_win32_get_registered_message("REFRESH"));
    EXPECT_NE(number, thr_win32_get_registered_message("Reload"));
}

}  // namespace
