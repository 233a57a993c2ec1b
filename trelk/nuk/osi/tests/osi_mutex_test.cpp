#include "trelk/nuk/osi/osi_mutex.h"

#include <gtest/gtest.h>

#include <csignal>
#include <list>

#include "testing/child_process.h"
#include "testing/files.h"
#include "trelk/nuk/osi/osi_lock_file.h"
#include "trelk/nuk/osi/osi_native_path.h"

namespace {

using namespace brenvox_testing;
using RESULT = OSI_LOCK_FILE::RESULT;
using MUTEX = std::unique_ptr<OSI_MUTEX, decltype(&osi_mutex_delete)>;

// The scratch directory keeps the name apart from that of any other test.
const std::string PATH = osi_native_path("\xF0\x9F\x98\x80");

// The tests take the mutex again while they hold it, and leave it held on purpose, which the thread-safety analysis
// cannot follow.
int lock(OSI_MUTEX* mutex) BRENVOX_NO_THREAD_SAFETY_ANALYSIS {
    return osi_mutex_lock(mutex);
}
int unlock(OSI_MUTEX* mutex) BRENVOX_NO_THREAD_SAFETY_ANALYSIS {
    return osi_mutex_unlock(mutex);
}

MUTEX new_mutex() {
    return {osi_mutex_new(osi_to_wide(PATH).c_str()), osi_mutex_delete};
}

std::string expected_lock_file() {
    return output_of({"python3", "-X", "utf8", "-c", R"(
import os, sys
hash = 0xcbf29ce484222325
for unit in memoryview(sys.argv[1].encode('utf-16-le')).cast('H'):
    hash = (hash ^ unit) * 0x100000001b3 % 2**64
print('/tmp/.brenvox-%d/.brenvox.%08X.sem' % (os.geteuid(), hash), end='')
)",
                      PATH});
}

TEST(NamedMutex, IsHeldUntilTheLastUnlock) {
    const std::string file = expected_lock_file();
    const MUTEX mutex = new_mutex();
    EXPECT_EQ(lock(mutex.get()), 1);
    EXPECT_EQ(lock(mutex.get()), 1);
    unlock(mutex.get());
    EXPECT_EQ(OSI_LOCK_FILE().try_lock(file), RESULT::BUSY);
    EXPECT_EQ(unlock(mutex.get()), 1);
    EXPECT_FALSE(file_exists(file));
    EXPECT_EQ(unlock(mutex.get()), 0);
}

TEST(NamedMutex, AFailedLockIsMatchedByAnUnlock) {
    const std::string file = expected_lock_file();
    const MUTEX mutex = new_mutex();
    ASSERT_EQ(symlink(PATH.c_str(), file.c_str()), 0);
    EXPECT_EQ(lock(mutex.get()), 0);
    unlink(file.c_str());
    EXPECT_FALSE(file_exists(PATH)) << "the link was followed";

    EXPECT_EQ(lock(mutex.get()), 1);
    EXPECT_EQ(unlock(mutex.get()), 0);
    EXPECT_EQ(mutex->hold_count, 1);
}

TEST(NamedMutex, OutlivesAKilledHolder) {
    CHILD_PROCESS holder([] {
        const MUTEX mutex = new_mutex();
        lock(mutex.get());
        osi_write_all(STDOUT_FILENO, "held");
        pause();
    });
    ASSERT_TRUE(holder.wait_for_output("held"));
    holder.send_signal(SIGKILL);
    EXPECT_EQ(lock(new_mutex().get()), 1);
}

TEST(NamedMutex, LosesNoUpdateBetweenProcesses) {
    write_file("counter", "0");
    std::list<CHILD_PROCESS> children;
    for (int index = 0; index < 8; ++index) {
        children.emplace_back([] {
            for (int round = 0; round < 100; ++round) {
                const MUTEX mutex = new_mutex();
                lock(mutex.get());
                write_file("counter", std::to_string(std::stoi(read_file("counter")) + 1));
            }
        });
    }
    for (CHILD_PROCESS& child : children) {
        EXPECT_EQ(child.wait().exit_code, 0);
    }
    EXPECT_EQ(read_file("counter"), "800");
}

}  // namespace
