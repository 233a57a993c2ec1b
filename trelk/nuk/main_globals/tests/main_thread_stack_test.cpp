#include "trelk/nuk/main_globals/main_thread_stack.h"

#include <gtest/gtest.h>
#include <pthread.h>

#include <cstdint>

namespace {

constexpr size_t STACK_SIZE = 1 << 20;
constexpr size_t RESERVE = 64 << 10;

struct PROBE {
    bool low_at_start = true;
    bool low_beyond_the_stack = false;
    uintptr_t lowest = 0;  // of the stack, as the thread's attributes give it
    uintptr_t first_frame = 0;
    uintptr_t frame_at_reserve = 0;  // the frame in which the reserve was reached
    uintptr_t limit = 0;             // as main_thread_stack_limit gives it
};

// Each level holds at least a kilobyte of stack (more under a sanitizer), so that the reserve is reached long
// before the stack's end.
[[gnu::noinline]] void descend(PROBE& facts) {
    volatile char frame[1024];
    const auto here = reinterpret_cast<uintptr_t>(&frame[0]);
    frame[0] = 1;
    if (facts.first_frame == 0) {
        facts.first_frame = here;
    }
    if (main_thread_stack_is_low(RESERVE)) {
        facts.frame_at_reserve = here;
        return;
    }
    descend(facts);
    frame[0] = 0;
}

void* probe(void* result) {
    auto& facts = *static_cast<PROBE*>(result);
    pthread_attr_t attributes;
    if (pthread_getattr_np(pthread_self(), &attributes) == 0) {
        void* lowest = nullptr;
        size_t size = 0;
        pthread_attr_getstack(&attributes, &lowest, &size);
        pthread_attr_destroy(&attributes);
        facts.lowest = reinterpret_cast<uintptr_t>(lowest);
    }
    facts.low_at_start = main_thread_stack_is_low(RESERVE);
    facts.low_beyond_the_stack = main_thread_stack_is_low(STACK_SIZE + 1);
    facts.limit = main_thread_stack_limit(RESERVE);
    descend(facts);
    return nullptr;
}

TEST(ThreadStack, TellsWhenTheReserveIsReached) {
    pthread_attr_t attributes;
    ASSERT_EQ(pthread_attr_init(&attributes), 0);
    ASSERT_EQ(pthread_attr_setstacksize(&attributes, STACK_SIZE), 0);
    PROBE facts;
    pthread_t thread;
    ASSERT_EQ(pthread_create(&thread, &attributes, probe, &facts), 0);
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attributes);

    EXPECT_FALSE(facts.low_at_start);
    EXPECT_TRUE(facts.low_beyond_the_stack);
    // Without a limit the recursion would have overflowed the stack; the limit lies within a frame or two of the
    // reserve (a sanitizer keeps part of a thread's stack for itself, so the stack's own end is the measure).
    ASSERT_NE(facts.lowest, 0u);
    ASSERT_NE(facts.frame_at_reserve, 0u);
    EXPECT_GT(facts.first_frame - facts.lowest, 2 * RESERVE);
    EXPECT_LT(facts.frame_at_reserve - facts.lowest, RESERVE);
    EXPECT_GT(facts.frame_at_reserve - facts.lowest, RESERVE - 16 * 1024);
    // The limit is the address that the test compares with: the thread's own stack end and the reserve.
    EXPECT_EQ(facts.limit, facts.lowest + RESERVE);
}

}  // namespace
