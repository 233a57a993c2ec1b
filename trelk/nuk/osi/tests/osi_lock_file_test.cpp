#include "trelk/nuk/osi/osi_lock_file.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <memory>
#include <thread>
#include <vector>

#include "testing/child_process.h"
#include "testing/files.h"
#include "trelk/nuk/osi/osi_file_io.h"
#include "trelk/nuk/osi/osi_native_path.h"

namespace {

using namespace brenvox_testing;
using RESULT = OSI_LOCK_FILE::RESULT;
using ROLE = OSI_LOCK_FILE::ROLE;

RESULT tried_by_another_process(const char* name, ROLE role = ROLE::LOCK_FILE) {
    return static_cast<RESULT>(
        run_forked([&] { _exit(static_cast<int>(OSI_LOCK_FILE(role).try_lock(osi_native_path(name)))); }).exit_code);
}

mode_t permissions_of(const char* name) {
    struct stat status {};
    EXPECT_EQ(lstat(name, &status), 0);
    return status.st_mode & ALLPERMS;
}

// Whatever the umask, another user can open the file of a killed holder and lock it again.
TEST(LockFile, AppearsLockedAndOpenToEveryone) {
    const CHILD_RESULT child = run_forked([] {
        umask(077);
        OSI_LOCK_FILE lock;
        if (lock.try_lock(osi_native_path("f")) != RESULT::LOCKED) {
            _exit(1);
        }
        std::printf("%o %d", permissions_of("f"), static_cast<int>(tried_by_another_process("f")));
        std::fflush(stdout);
        lock.unlock();
        _exit(file_exists("f") ? 2 : 0);
    });
    EXPECT_EQ(child.exit_code, 0);
    EXPECT_EQ(child.out, "666 " + std::to_string(static_cast<int>(RESULT::BUSY)));
}

TEST(LockFile, ALinkInPlaceOfTheLockFileIsRefused) {
    ASSERT_EQ(symlink("target", "f"), 0);
    OSI_LOCK_FILE lock;
    EXPECT_EQ(lock.try_lock(osi_native_path("f")), RESULT::FAILED);
    EXPECT_EQ(errno, ELOOP);
    EXPECT_FALSE(file_exists("target"));
}

// The child's copy of the descriptor is closed at the fork: its unlock removes nothing, and it keeps nothing alive
// after its parent has let go.
TEST(LockFile, AForkedChildNeitherFreesNorKeepsTheLock) {
    OSI_LOCK_FILE lock;
    ASSERT_EQ(lock.try_lock(osi_native_path("f")), RESULT::LOCKED);
    EXPECT_EQ(run_forked([&] {
                  const bool held = lock.is_locked();
                  lock.unlock();
                  _exit(held ? 1 : file_exists("f") ? 0 : 2);
              }).exit_code,
              0);
    EXPECT_TRUE(lock.is_locked());
    EXPECT_EQ(tried_by_another_process("f"), RESULT::BUSY);

    int to_child[2];
    ASSERT_EQ(pipe(to_child), 0);
    const pid_t child = fork();
    if (child == 0) {
        close(to_child[1]);
        char go;
        (void)read(to_child[0], &go, 1);
        _exit(0);
    }
    lock.unlock();
    EXPECT_FALSE(file_exists("f"));
    EXPECT_EQ(tried_by_another_process("f"), RESULT::LOCKED);
    close(to_child[1]);
    close(to_child[0]);
    waitpid(child, nullptr, 0);
}

// Children forked while another thread takes and lets go of locks, one that runs another program among them, keep
// none of them: once the thread has let go, another process takes both at once while every child still lives.
TEST(LockFile, ChildrenForkedWhileAThreadTakesLocksKeepNone) {
    write_file("data", "rows");
    std::atomic<bool> stop = false;
    std::atomic<int> rounds = 0;
    std::thread locker([&] {
        while (!stop) {
            OSI_LOCK_FILE lock;
            const OSI_LOCK_DESCRIPTOR data([] { return OSI_DESCRIPTOR(open("data", O_RDWR | O_CLOEXEC)); });
            if (lock.try_lock(osi_native_path("f")) == RESULT::LOCKED && data &&
                osi_lock_open_file(data.get(), std::chrono::milliseconds(0))) {
                ++rounds;
            }
        }
    });
    std::vector<std::unique_ptr<CHILD_PROCESS>> children;
    children.push_back(std::make_unique<CHILD_PROCESS>(
        std::vector<std::string>{"/bin/sh", "-c", "echo up; while [ ! -e release ]; do sleep 0.01; done"}));
    for (int child = 0; child < 40 || (rounds < 100 && child < 1000); ++child) {
        children.push_back(std::make_unique<CHILD_PROCESS>([] {
            std::printf("up\n");
            std::fflush(stdout);
            while (!file_exists("release")) {
                usleep(1000);
            }
        }));
    }
    stop = true;
    locker.join();
    EXPECT_GT(rounds, 0);
    // Until a child has begun, it shares the locks: the fork closes its copies in the child.
    for (const auto& child : children) {
        EXPECT_TRUE(child->wait_for_output("up"));
        EXPECT_TRUE(child->is_running());
    }
    EXPECT_EQ(tried_by_another_process("f"), RESULT::LOCKED);
    EXPECT_EQ(run_forked([] {
                  const OSI_DESCRIPTOR data(open("data", O_RDWR | O_CLOEXEC));
                  _exit(osi_lock_open_file(data.get(), std::chrono::milliseconds(0)) ? 0 : 1);
              }).exit_code,
              0);
    write_file("release", "");
    for (const auto& child : children) {
        EXPECT_EQ(child->wait().exit_code, 0);
    }
}

// A data file that is missing is made for the lock and goes again unless it was written; one that cannot be
// replaced, such as a pipe, is not locked, and nothing waits for its other end.
TEST(LockFile, WhatADataFileLockMakesAndLeaves) {
    for (const char* content : {"", "rows"}) {
        OSI_LOCK_FILE lock(ROLE::DATA_FILE);
        ASSERT_EQ(lock.try_lock(osi_native_path("data")), RESULT::LOCKED);
        EXPECT_EQ(tried_by_another_process("data", ROLE::DATA_FILE), RESULT::BUSY);
        write_file("data", content);
        lock.unlock();
        EXPECT_EQ(file_exists("data"), *content != '\0') << content;
    }
    OSI_LOCK_FILE lock(ROLE::DATA_FILE);
    ASSERT_EQ(lock.try_lock(osi_native_path("data")), RESULT::LOCKED);
    lock.unlock();
    EXPECT_EQ(read_file("data"), "rows");  // it was there before

    ASSERT_EQ(mkfifo("pipe", 0600), 0);
    EXPECT_EQ(lock.lock(osi_native_path("pipe"), OSI_NO_DEADLINE), RESULT::NOT_REGULAR);
    EXPECT_FALSE(lock.is_locked());
}

// A data file is reached as every store reaches its file: a link of the user's own to a file not made yet has it made
// behind it, and removed again; another user's link in a sticky directory is not followed, and nothing is made where
// it leads.
TEST(LockFile, ADataFileIsReachedThroughTheLinksThatTheUserMayFollow) {
    ASSERT_EQ(symlink("made.db", "own"), 0);
    {
        OSI_LOCK_FILE lock(ROLE::DATA_FILE);
        ASSERT_EQ(lock.try_lock(osi_native_path("own")), RESULT::LOCKED);
        EXPECT_TRUE(file_exists("made.db"));
        EXPECT_EQ(tried_by_another_process("made.db", ROLE::DATA_FILE), RESULT::BUSY);
    }
    EXPECT_FALSE(file_exists("made.db"));

    ASSERT_EQ(mkdir("shared", 01777), 0);
    ASSERT_EQ(chmod("shared", 01777), 0);
    ASSERT_EQ(symlink("../victim.db", "shared/planted"), 0);
    ASSERT_EQ(lchown("shared/planted", 65534, 65534), 0);
    OSI_LOCK_FILE lock(ROLE::DATA_FILE);
    EXPECT_EQ(lock.try_lock(osi_native_path("shared/planted")), RESULT::FAILED);
    EXPECT_EQ(errno, EACCES);
    EXPECT_FALSE(file_exists("victim.db"));
}

}  // namespace
