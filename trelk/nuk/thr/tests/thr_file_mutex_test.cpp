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

using namespace std::chrono_literals;
using namespace brenvox_testing;
namespace fs = std::filesystem;

namespace {

std::string outcome(const THR_IP_LOCK_RESULT& result) {
    if (result) {
        return "locked";
    }
    if (dynamic_cast<const THR::ERRC::IP_MUTEX_ALREADY_LOCKED*>(result.error().get()) != nullptr) {
        return "busy";
    }
    if (dynamic_cast<const THR::ERRC::IP_MUTEX_TIMEOUT*>(result.error().get()) != nullptr) {
        return "timed out";
    }
    return result.error().message().to_string();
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

// A name that leads to nothing yet, or to a file that cannot be read, is still locked by its name, and a file made
// under the lock can be locked afterwards. A failed attempt holds neither lock.
TEST(ThrFileMutex, WhatTheNameAloneGuardsAndWhatAFailureLeaves) {
    write_file("closed", "");
    fs::permissions("closed", fs::perms::none);
    for (const char* name : {"missing", "closed"}) {
        SCOPED_TRACE(name);
        THR_IP_FILE_MUTEX_OBJ first(name);
        ASSERT_EQ(outcome(first.try_lock()), "locked");
        THR_IP_FILE_MUTEX_OBJ second(name);
        EXPECT_EQ(outcome(second.try_lock()), "busy");
        EXPECT_EQ(outcome(second.try_lock_for(50ms)), "timed out");
        first.unlock();
        EXPECT_EQ(outcome(second.try_lock()), "locked");
    }
    THR_IP_FILE_MUTEX_OBJ maker("made");
    ASSERT_EQ(outcome(maker.try_lock()), "locked");
    EXPECT_FALSE(maker.lock_the_file());
    write_file("made", "");
    EXPECT_TRUE(maker.lock_the_file());
    fs::create_hard_link("made", "made again");
    EXPECT_EQ(outcome(THR_IP_FILE_MUTEX_OBJ("made again").try_lock()), "busy");
    maker.unlock();
    EXPECT_EQ(outcome(THR_IP_FILE_MUTEX_OBJ("made again").try_lock()), "locked");

    write_file("file", "");
    fs::create_hard_link("file", "again");
    THR_IP_FILE_MUTEX_OBJ first("file");
    ASSERT_EQ(outcome(first.try_lock()), "locked");
    THR_IP_FILE_MUTEX_OBJ second("again");
    EXPECT_EQ(outcome(second.try_lock_for(50ms)), "timed out");
    EXPECT_EQ(outcome(THR_IP_FILE_MUTEX_OBJ("again").try_lock()), "busy");
    EXPECT_FALSE(fs::exists("again.mtx.flock"));  // the failed attempts let go of the name's own lock
    first.unlock();
    EXPECT_EQ(outcome(second.try_lock()), "locked");
}

// The body of a child that locks the file by the name given, says "held" and keeps the lock until the file done exists.
std::function<void()> holding(std::string name, std::string done) {
    return [name = std::move(name), done = std::move(done)] {
        THR_IP_FILE_MUTEX_OBJ mutex(name);
        if (!mutex.try_lock()) {
            std::_Exit(1);
        }
        std::puts("held");
        std::fflush(stdout);
        while (!file_exists(done)) {
            std::this_thread::sleep_for(1ms);
        }
    };
}

// A database of this process holds record locks on its file, and closing any descriptor of that file would drop them
// for every other process to see. Neither a lock that another process refuses nor the end of a lock may do so.
TEST(ThrFileMutex, TheRecordLocksOfTheProcessOnTheFileOutliveItsLocks) {
    write_file("database", "rows");
    fs::create_hard_link("database", "database again");
    const int reader = ::open("database", O_RDWR | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    struct flock shared {};
    shared.l_type = F_RDLCK;
    shared.l_whence = SEEK_SET;
    ASSERT_EQ(::fcntl(reader, F_SETLK, &shared), 0);
    const auto others_may_write = [] {
        return run_forked([] {
                   const int writer = ::open("database", O_RDWR | O_CLOEXEC);
                   struct flock exclusive {};
                   exclusive.l_type = F_WRLCK;
                   exclusive.l_whence = SEEK_SET;
                   std::_Exit(writer >= 0 && ::fcntl(writer, F_SETLK, &exclusive) == 0 ? 2 : 3);
               }).exit_code == 2;
    };
    ASSERT_FALSE(others_may_write());
    {
        CHILD_PROCESS holder(holding("database", "done"));
        ASSERT_TRUE(holder.wait_for_output("held"));
        THR_IP_FILE_MUTEX_OBJ refused("database again");
        EXPECT_EQ(outcome(refused.try_lock_for(50ms)), "timed out");
        EXPECT_FALSE(others_may_write());
        write_file("done", "");
        EXPECT_EQ(holder.wait().exit_code, 0);
    }
    for (int round = 0; round < 2; ++round) {
        THR_IP_FILE_MUTEX_OBJ mutex("database");
        ASSERT_EQ(outcome(mutex.try_lock()), "locked");
        mutex.unlock();
        EXPECT_FALSE(others_may_write());
    }
    // A child shares the descriptors of this process: its lock must still exclude this one.
    CHILD_PROCESS child(holding("database again", "child done"));
    ASSERT_TRUE(child.wait_for_output("held"));
    EXPECT_EQ(outcome(THR_IP_FILE_MUTEX_OBJ("database again").try_lock()), "busy");
    EXPECT_EQ(outcome(THR_IP_FILE_MUTEX_OBJ("database").try_lock()), "busy");
    write_file("child done", "");
    EXPECT_EQ(child.wait().exit_code, 0);
    EXPECT_EQ(outcome(THR_IP_FILE_MUTEX_OBJ("database").try_lock()), "locked");
    ::close(reader);
    EXPECT_TRUE(others_may_write());
}

}  // namespace
