#include "trelk/nuk/main_globals/main_thread_stack.h"

#include <gtest/gtest.h>
#include <pthread.h>

#include <cstdint>

namespace {

constexpr size_t STACK_SIZE = 256 << 10;
constexpr size_t RESERVE = 64 << 10;

struct PROBE {
    bool low_at_start = true;
    bool low_beyond_the_stack = false;
    int depth = 0;  // at which the reserve was reached
};

// Each level holds a kilobyte of stack, so that the reserve is reached long before the stack's end.
[[gnu::noinline]] int descend(int depth) {
    volatile char frame[1024];
    frame[0] = static_cast<char>(depth);
    if (main_thread_stack_is_low(RESERVE)) {
        return depth;
    }
    return descend(depth + 1) + frame[0] * 0;
}

void* probe(void* result) {
    auto& facts = *static_cast<PROBE*>(result);
    facts.low_at_start = main_thread_stack_is_low(RESERVE);
    facts.low_beyond_the_stack = main_thread_stack_is_low(STACK_SIZE + 1);
    facts.depth = descend(0);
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
    // Without a limit the recursion would have overflowed the stack; too early a limit wastes most of it.
    EXPECT_GT(facts.depth, static_cast<int>((STACK_SIZE - RESERVE) / 1024 / 2));
    EXPECT_LT(facts.depth, static_cast<int>((STACK_SIZE - RESERVE) / 1024));
}

}  // namespace
