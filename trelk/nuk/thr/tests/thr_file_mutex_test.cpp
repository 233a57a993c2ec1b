#include "trelk/nuk/thr/thr_file_mutex.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <list>
#include <thread>

#include "testing/child_process.h"
#include "testing/files.h"
#include "trelk/nuk/thr/tests/thr_lock_outcome.h"

using namespace std::chrono_literals;
using namespace brenvox_testing;
namespace fs = std::filesystem;

namespace {

std::string outcome(const THR_IP_LOCK_RESULT& result) {
    return thr_lock_outcome(result);
}

// Half of the processes reach the counter through a hard link in another directory, and half of them are killed
// while they hold the lock.
TEST(ThrFileMutex, HardLinksInTwoDirectoriesShareOneLock) {
    fs::create_directories("one");
    fs::create_directories("two");
    write_file("one/counter", "0");
    fs::create_hard_link("one/counter", "two/counter");
    constexpr int PROCESSES = 12;
    constexpr int ROUNDS = 10;
    std::list<CHILD_PROCESS> children;
    for (int index = 0; index < PROCESSES; ++index) {
        children.emplace_back([index] {
            THR_IP_FILE_MUTEX_OBJ mutex(index % 2 == 0 ? "one/counter" : "two/counter");
            for (int round = 1; round <= ROUNDS; ++round) {
                if (!mutex.try_lock_for(60s)) {
                    std::_Exit(1);
                }
                const int value = std::stoi(read_file("one/counter"));
                std::this_thread::sleep_for(1ms);
                write_file("one/counter", std::to_string(value + 1));
                if (round == ROUNDS && index % 4 == 0) {
                    raise(SIGKILL);
                }
                mutex.unlock();
            }
        });
    }
    for (CHILD_PROCESS& child : children) {
        EXPECT_FALSE(child.wait().timed_out);
    }
    ASSERT_EQ(fs::hard_link_count("one/counter"), 2);
    EXPECT_EQ(read_file("one/counter"), std::to_string(PROCESSES * ROUNDS));
}

// A waiter that came by another name while the holder replaced the file locks the file that replaced it.
TEST(ThrFileMutex, AWaiterFollowsTheFileThatReplacedTheOneItWaitedFor) {
    fs::create_directories("d");
    write_file("d/f", "old");
    fs::create_symlink("d/f", "link");
    CHILD_PROCESS holder([] {
        THR_IP_FILE_MUTEX_OBJ mutex("d/f");
        if (!mutex.try_lock()) {
            std::_Exit(1);
        }
        std::puts("held");
        std::fflush(stdout);
        while (!file_exists("go")) {
            std::this_thread::sleep_for(1ms);
        }
        std::this_thread::sleep_for(100ms);
        write_file("d/f.new", "new");
        fs::rename("d/f.new", "d/f");
    });
    ASSERT_TRUE(holder.wait_for_output("held"));
    THR_IP_FILE_MUTEX_OBJ waiter("link");
    write_file("go", "");
    EXPECT_EQ(outcome(waiter.try_lock_for(20s)), "locked");
    EXPECT_EQ(holder.wait().exit_code, 0);
    const auto other_process_gets = [] {
        return run_forked([] { std::_Exit(outcome(THR_IP_FILE_MUTEX_OBJ("d/f").try_lock()) == "busy" ? 2 : 3); })
            .exit_code;
    };
    EXPECT_EQ(other_process_gets(), 2);
    EXPECT_EQ(outcome(THR_IP_FILE_MUTEX_OBJ("d/f").try_lock()), "busy");  // nor another lock of this process
    waiter.unlock();
    EXPECT_EQ(other_process_gets(), 3);
}

// A name that leads to nothing yet is made a file for the lock, which goes again unless the holder wrote to it. A
// pipe cannot be replaced and is not locked; the lock returns at once, without waiting for a reader. A failed attempt
// holds nothing.
TEST(ThrFileMutex, WhatALockMakesAndWhatAFailureLeaves) {
    for (const char* content : {"", "written"}) {
        SCOPED_TRACE(content);
        THR_IP_FILE_MUTEX_OBJ first("missing");
        ASSERT_EQ(outcome(first.try_lock()), "locked");
        EXPECT_TRUE(first.lock_the_file());
        EXPECT_EQ(read_file("missing"), "");
        fs::create_hard_link("missing", "missing again");
        THR_IP_FILE_MUTEX_OBJ second("missing again");
        EXPECT_EQ(outcome(second.try_lock()), "busy");
        EXPECT_EQ(outcome(second.try_lock_for(50ms)), "timed out");
        fs::remove("missing again");
        write_file("missing", content);
        first.unlock();
        EXPECT_EQ(fs::exists("missing"), *content != '\0');
    }
    fs::remove("missing");

    ASSERT_EQ(::mkfifo("pipe", 0600), 0);
    THR_IP_FILE_MUTEX_OBJ pipe("pipe");
    EXPECT_EQ(outcome(pipe.try_lock_for(20s)), "locked");
    EXPECT_TRUE(pipe.is_locked());
    EXPECT_FALSE(pipe.lock_the_file());

    THR_IP_FILE_MUTEX_OBJ nowhere("none/f");
    EXPECT_EQ(outcome(nowhere.try_lock()), "Unable to lock file \"none/f\".\n\tNo such file or directory");
    EXPECT_FALSE(nowhere.is_locked());

    write_file("file", "");
    fs::create_hard_link("file", "again");
    THR_IP_FILE_MUTEX_OBJ first("file");
    ASSERT_EQ(outcome(first.try_lock()), "locked");
    THR_IP_FILE_MUTEX_OBJ second("again");
    EXPECT_EQ(outcome(second.try_lock_for(50ms)), "timed out");
    EXPECT_EQ(outcome(THR_IP_FILE_MUTEX_OBJ("again").try_lock()), "busy");
    EXPECT_FALSE(second.is_locked());
    first.unlock();
    EXPECT_EQ(outcome(second.try_lock()), "locked");
    EXPECT_EQ(read_file("file"), "");
}

}  // namespace
