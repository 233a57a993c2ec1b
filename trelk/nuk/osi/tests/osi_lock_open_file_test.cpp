#include <fcntl.h>
#include <gmock/gmock.h>
#include <unistd.h>

#include <atomic>
#include <thread>

#include "testing/child_process.h"
#include "testing/files.h"
#include "testing/wait_until.h"
#include "trelk/nuk/osi/osi_file_io.h"

namespace {

using namespace brenvox_testing;
using namespace std::chrono_literals;
using std::chrono::milliseconds;
using std::chrono::steady_clock;

OSI_DESCRIPTOR open_file(const char* name, int flags = O_RDWR) {
    return OSI_DESCRIPTOR(open(name, flags | O_CLOEXEC));
}

bool try_lock(const char* name, int flags = O_RDWR) {
    const OSI_DESCRIPTOR file = open_file(name, flags);
    return file && osi_lock_open_file(file.get(), 0ms);
}

// The lock is the open file's: every name leads to it, other opens are kept out, and its own copies share it.
TEST(LockOpenFile, ExcludesEveryOtherOpenOfTheFileByAnyName) {
    write_file("data", "");
    ASSERT_EQ(link("data", "hard"), 0);
    ASSERT_EQ(symlink("data", "soft"), 0);
    OSI_DESCRIPTOR held = open_file("data");
    ASSERT_TRUE(osi_lock_open_file(held.get(), 0ms));

    for (const char* name : {"data", "hard", "soft", "./data"}) {
        EXPECT_FALSE(try_lock(name)) << name;
        EXPECT_EQ(errno, EWOULDBLOCK) << name;
    }
    EXPECT_EQ(run_forked([] { _exit(try_lock("hard") ? 1 : 0); }).exit_code, 0);

    // A duplicate is the same open; closing another open of the file does not end the lock, as it would a
    // process's record lock.
    const OSI_DESCRIPTOR copy(dup(held.get()));
    EXPECT_TRUE(osi_lock_open_file(copy.get(), 0ms));
    open_file("data").reset();
    EXPECT_FALSE(try_lock("hard"));

    ASSERT_TRUE(osi_unlock_open_file(held.get()));
    EXPECT_TRUE(try_lock("hard"));
    ASSERT_TRUE(osi_lock_open_file(held.get(), 0ms));
    held.reset();
    EXPECT_FALSE(try_lock("hard"));  // the duplicate still holds it
    const_cast<OSI_DESCRIPTOR&>(copy).reset();
    EXPECT_TRUE(try_lock("hard"));
}

// A database engine's record locks lie on the file's data and are left alone, while another program's lock of the
// whole file is kept out.
TEST(LockOpenFile, LeavesTheRecordLocksOnTheDataAlone) {
    write_file("data", "");
    const OSI_DESCRIPTOR held = open_file("data");
    ASSERT_TRUE(osi_lock_open_file(held.get(), 0ms));
    EXPECT_EQ(run_forked([] {
                  const OSI_DESCRIPTOR file = open_file("data");
                  struct flock engine {};
                  engine.l_type = F_WRLCK;
                  engine.l_whence = SEEK_SET;
                  engine.l_len = (1LL << 30) + 512;  // past the bytes that such an engine locks
                  _exit(fcntl(file.get(), F_SETLK, &engine) == 0 ? 0 : 1);
              }).exit_code,
              0);
    EXPECT_EQ(run_child({"python3", "-c",
                         "import fcntl\n"
                         "fcntl.lockf(open('data', 'r+'), fcntl.LOCK_EX | fcntl.LOCK_NB)\n"})
                  .exit_code,
              1);
}

// A reader's lock keeps writers out, but not other readers; a writer's keeps both out.
TEST(LockOpenFile, ADescriptorForReadingOnlyTakesASharedLock) {
    write_file("data", "");
    const OSI_DESCRIPTOR reader = open_file("data", O_RDONLY);
    ASSERT_TRUE(osi_lock_open_file(reader.get(), 0ms));
    EXPECT_TRUE(try_lock("data", O_RDONLY));
    EXPECT_FALSE(try_lock("data", O_RDWR));
    EXPECT_FALSE(try_lock("data", O_WRONLY));
    ASSERT_TRUE(osi_unlock_open_file(reader.get()));

    const OSI_DESCRIPTOR writer = open_file("data", O_WRONLY);
    ASSERT_TRUE(osi_lock_open_file(writer.get(), 0ms));
    EXPECT_FALSE(try_lock("data", O_RDONLY));
}

// The wait lasts the time given and no longer, whatever its length.
TEST(LockOpenFile, KeepsItsTimeLimit) {
    write_file("data", "");
    const OSI_DESCRIPTOR held = open_file("data");
    ASSERT_TRUE(osi_lock_open_file(held.get(), 0ms));
    for (const milliseconds limit : {0ms, 1ms, 37ms, 260ms, 1100ms}) {
        const OSI_DESCRIPTOR waiter = open_file("data");
        const auto start = steady_clock::now();
        EXPECT_FALSE(osi_lock_open_file(waiter.get(), limit));
        const auto took = steady_clock::now() - start;
        EXPECT_EQ(errno, EWOULDBLOCK);
        EXPECT_GE(took, limit);
        EXPECT_LT(took, limit + 100ms) << limit.count();  // a busy machine's wake-up, not a pause past the limit
    }
}

// Without a deadline the wait blocks in the kernel and ends when the holder lets go, by unlocking or by dying.
TEST(LockOpenFile, AWaitWithoutDeadlineEndsWithTheHolder) {
    write_file("data", "");
    CHILD_PROCESS holder([] {
        const OSI_DESCRIPTOR file = open_file("data");
        if (osi_lock_open_file(file.get(), 0ms)) {
            std::puts("held");
            std::fflush(stdout);
            pause();
        }
    });
    ASSERT_TRUE(holder.wait_for_output("held"));
    std::atomic<bool> locked = false;
    std::thread waiter([&] {
        const OSI_DESCRIPTOR data = open_file("data");
        locked = osi_lock_open_file_until(data.get(), OSI_NO_DEADLINE);
    });
    std::this_thread::sleep_for(100ms);  // time for the waiter to be refused; it must stay so
    EXPECT_FALSE(locked);
    holder.send_signal(SIGKILL);
    EXPECT_TRUE(wait_until([&] { return locked.load(); }));
    waiter.join();
    holder.wait();
}

}  // namespace
