#include "trelk/nuk/thr/thr_thread_number.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <thread>

namespace {

TEST(ThreadNumber, IsTheProcessIdOnTheMainThreadAndTheTasksElsewhere) {
    // Test bodies run on the main thread.
    EXPECT_EQ(thr_thread_number(), getpid());
    int32_t other = 0;
    bool listed = false;
    std::thread([&] {
        other = thr_thread_number();
        listed = std::filesystem::exists("/proc/self/task/" + std::to_string(other));
    }).join();
    EXPECT_NE(other, getpid());
    EXPECT_TRUE(listed);
}

}  // namespace
