#include "trelk/nuk/fio/fio_save_lock.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "testing/child_process.h"
#include "testing/files.h"
#include "trelk/nuk/fio/fio_file_replacement.h"

namespace {

using namespace brenvox_testing;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

// Holds the lock in a child until told to let go, by the file "release" appearing.
CHILD_PROCESS hold(const std::string& name) {
    return CHILD_PROCESS([name] {
        const std::optional<FIO_SAVE_LOCK> lock = FIO_SAVE_LOCK::take(name, OSI_STORE::SETTINGS, 5s);
        std::printf(lock ? "held\n" : "refused\n");
        std::fflush(stdout);
        while (!fs::exists("release")) {
            usleep(1000);
        }
    });
}

// Every name of the file leads to the one lock: the name itself, a link, a hard link, a link to its directory and
// another spelling; the wait ends within a little of its limit.
TEST(FioSaveLock, EveryNameOfTheFileSharesOneLock) {
    write_file("real/settings.ini", "a=1\n");
    fs::create_symlink("real/settings.ini", "link.ini");
    fs::create_hard_link("real/settings.ini", "hard.ini");
    fs::create_directory_symlink("real", "linked");
    CHILD_PROCESS holder = hold("real/settings.ini");
    ASSERT_TRUE(holder.wait_for_output("held\n"));
    for (const char* name :
         {"real/settings.ini", "link.ini", "hard.ini", "linked/settings.ini", "./real/../hard.ini"}) {
        const auto start = std::chrono::steady_clock::now();
        EXPECT_FALSE(FIO_SAVE_LOCK::take(name, OSI_STORE::SETTINGS, 100ms)) << name;
        EXPECT_EQ(errno, ETIMEDOUT) << name;
        const auto took = std::chrono::steady_clock::now() - start;
        EXPECT_GE(took, 100ms) << name;
        EXPECT_LT(took, 150ms) << name;
    }
    write_file("release", "");
    EXPECT_EQ(holder.wait().exit_code, 0);
    EXPECT_TRUE(FIO_SAVE_LOCK::take("link.ini", OSI_STORE::SETTINGS, 0ms));
}

// A save that replaces the file while another waits for it: the waiter's lock ends on the new file, which it then
// holds against a third.
TEST(FioSaveLock, AWaiterFollowsTheFileThatReplacedTheOneItWaitedFor) {
    write_file("settings.ini", "old\n");
    // Taken before the waiter starts, which would otherwise take it first on a loaded machine.
    std::optional<FIO_SAVE_LOCK> first = FIO_SAVE_LOCK::take("settings.ini", OSI_STORE::SETTINGS, 1s);
    ASSERT_TRUE(first);
    CHILD_PROCESS waiter([] {
        const std::optional<FIO_SAVE_LOCK> lock = FIO_SAVE_LOCK::take("settings.ini", OSI_STORE::SETTINGS, 10s);
        const int now = open("settings.ini", O_RDONLY | O_CLOEXEC);
        std::printf(lock && lock->resolved().is_same_file(now) ? "on the new file\n" : "lost\n");
        close(now);
        std::fflush(stdout);
        while (!fs::exists("release")) {
            usleep(1000);
        }
    });
    usleep(100'000);  // the waiter is waiting now, on the old file, unless the machine is slow to start it
    {
        FIO_FILE_REPLACEMENT file("settings.ini");
        ASSERT_TRUE(file.write("new\n") && file.commit());
    }
    first.reset();
    ASSERT_TRUE(waiter.wait_for_output("on the new file\n")) << waiter.out();
    EXPECT_FALSE(FIO_SAVE_LOCK::take("settings.ini", OSI_STORE::SETTINGS, 50ms));
    write_file("release", "");
    EXPECT_EQ(waiter.wait().exit_code, 0);
}

// A missing file is made to carry the lock and goes again when the save does not replace it; one that a save
// replaces stays.
TEST(FioSaveLock, TheFileMadeForTheLockGoesWhenNothingIsSaved) {
    ASSERT_TRUE(FIO_SAVE_LOCK::take("new.ini", OSI_STORE::SETTINGS, 0ms));
    EXPECT_FALSE(fs::exists("new.ini"));
    {
        const std::optional<FIO_SAVE_LOCK> lock = FIO_SAVE_LOCK::take("saved.ini", OSI_STORE::SETTINGS, 0ms);
        ASSERT_TRUE(lock);
        FIO_FILE_REPLACEMENT file("saved.ini");
        ASSERT_TRUE(file.write("kept\n") && file.commit());
    }
    EXPECT_EQ(read_file("saved.ini"), "kept\n");
    // A pipe or a device holds no lock; a directory is refused.
    EXPECT_TRUE(FIO_SAVE_LOCK::take("/dev/null", OSI_STORE::SETTINGS, 0ms)->in_place());
    fs::create_directory("folder");
    EXPECT_FALSE(FIO_SAVE_LOCK::take("folder", OSI_STORE::SETTINGS, 0ms));
    EXPECT_EQ(errno, EISDIR);
}

// Thousands of saves in one process under a low limit of descriptors keep none of them, and a forked child that
// exits gives back nothing of its parent's lock.
TEST(FioSaveLock, CostsNoDescriptorAfterTheSaveAndSurvivesAFork) {
    const CHILD_RESULT many = run_forked([] {
        const rlimit low{64, 64};
        setrlimit(RLIMIT_NOFILE, &low);
        for (int file = 0; file < 3000; ++file) {
            const std::string name = "many/" + std::to_string(file % 300) + ".ini";
            fs::create_directories("many");
            const std::optional<FIO_SAVE_LOCK> lock = FIO_SAVE_LOCK::take(name, OSI_STORE::SETTINGS, 0ms);
            FIO_FILE_REPLACEMENT replacement(name);
            if (!lock || !replacement.write("x\n") || !replacement.commit()) {
                std::printf("failed at %d: %d\n", file, errno);
                _exit(1);
            }
        }
        _exit(0);
    });
    EXPECT_EQ(many.exit_code, 0) << many.out;

    write_file("shared.ini", "a\n");
    const std::optional<FIO_SAVE_LOCK> lock = FIO_SAVE_LOCK::take("shared.ini", OSI_STORE::SETTINGS, 0ms);
    ASSERT_TRUE(lock);
    EXPECT_EQ(run_forked([] {}).exit_code, 0);
    const CHILD_RESULT another =
        run_forked([] { _exit(FIO_SAVE_LOCK::take("shared.ini", OSI_STORE::SETTINGS, 0ms) ? 1 : 0); });
    EXPECT_EQ(another.exit_code, 0) << "the parent's lock went with its child";
}

}  // namespace

namespace {

// A worker forked while a save holds its file, as a server forks for each client, and which lives on after the save:
// the save's end lets the next one in, though the worker still runs with its copy of the descriptors.
TEST(FioSaveLock, AWorkerForkedDuringASaveKeepsNothingOfItsLock) {
    write_file("shared.ini", "a\n");
    std::optional<CHILD_PROCESS> worker;
    {
        const std::optional<FIO_SAVE_LOCK> lock = FIO_SAVE_LOCK::take("shared.ini", OSI_STORE::SETTINGS, 0ms);
        ASSERT_TRUE(lock);
        worker.emplace([] {
            std::printf("working\n");
            std::fflush(stdout);
            while (!fs::exists("release")) {
                usleep(1000);
            }
        });
    }
    // Until the child has begun, it shares the lock: the fork closes its copy in the child.
    ASSERT_TRUE(worker->wait_for_output("working"));
    const CHILD_RESULT next =
        run_forked([] { _exit(FIO_SAVE_LOCK::take("shared.ini", OSI_STORE::SETTINGS, 0ms) ? 0 : 1); });
    write_file("release", "");
    EXPECT_EQ(worker->wait().exit_code, 0);
    EXPECT_EQ(next.exit_code, 0) << "the worker kept the save's lock";
}

}  // namespace
