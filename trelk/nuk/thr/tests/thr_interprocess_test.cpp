#include "trelk/nuk/thr/thr_interprocess.h"

#include <gmock/gmock.h>
#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <list>

#include "testing/child_process.h"
#include "testing/files.h"
#include "testing/wait_until.h"
#include "trelk/nuk/thr/tests/thr_expectations.h"
#include "trelk/nuk/thr/thr_interprocess_mutex.h"
#include "trelk/nuk/thr/thr_interprocess_rw_sem.h"

using namespace brenvox_testing;
using namespace std::chrono_literals;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::MatchesRegex;

namespace {

std::string absolute(const std::string& name) {
    return std::filesystem::current_path() / name;
}

std::string text_of(const THR_IP_LOCK_RESULT& result) {
    return result ? "locked" : result.error().message().to_string();
}

template <class BODY>
std::string thrown_by(BODY body) {
    try {
        body();
    } catch (const BRENVOX_EXCEPTION& exception) {
        return exception.message().to_string();
    }
    return "nothing";
}

std::string unable_to_lock(const std::string& name) {
    return "Unable to lock file \"" + absolute(name) + "\".";
}

void announce_and_stay() {
    std::puts("held");
    std::fflush(stdout);
    pause();
}

CHILD_PROCESS holder_of(void (THR_IP_READ_WRITE_SEMAPHORE::*lock)()) {
    return CHILD_PROCESS([lock] {
        THR_IP_READ_WRITE_SEMAPHORE sem("d/f");
        (sem.*lock)();
        announce_and_stay();
    });
}

class ThrInterprocess : public testing::Test {
    void SetUp() override { std::filesystem::create_directory("d"); }
};

TEST_F(ThrInterprocess, TheMutexBelongsToTheProcessAndNests) {
    // A record lock of another process's, which the lock of an open file excludes.
    const auto is_locked_for_others = [] {
        return run_child({"python3", "-c",
                          "import fcntl, sys\n"
                          "try:\n"
                          "    fcntl.lockf(open('d/f.mtx.flock', 'r+'), fcntl.LOCK_EX | fcntl.LOCK_NB)\n"
                          "except FileNotFoundError:\n"
                          "    pass\n"
                          "except OSError:\n"
                          "    sys.exit(1)\n"})
                   .exit_code != 0;
    };
    THR_IP_MUTEX_OBJ_NON_DELETING mutex("d/f");
    mutex.lock();
    EXPECT_EQ(on_another_thread([&] { return text_of(mutex.try_lock()); }), "locked");
    mutex.unlock();
    EXPECT_TRUE(is_locked_for_others());
    mutex.unlock();
    EXPECT_THAT(list_directory("d"), IsEmpty());
    EXPECT_FALSE(is_locked_for_others());
    EXPECT_THR_ERROR(mutex.unlock(), "mutex->m_lock_fh != THR_BAD_FILE_HANDLE");

    const THR_IP_MUTEX plain = thr_ip_mutex_create("d/f");
    EXPECT_EQ(thr_ip_mutex_try_lock(plain) + thr_ip_mutex_lock(plain), 2);
    thr_ip_mutex_destroy(plain, false);
    EXPECT_THAT(list_directory("d"), IsEmpty());
}

TEST_F(ThrInterprocess, MutexErrors) {
    THR_IP_MUTEX_OBJ holder(absolute("d/f").c_str());
    holder.lock();
    THR_IP_MUTEX_OBJ rival("d\\..\\d\\f");
    EXPECT_EQ(text_of(rival.try_lock()),
              unable_to_lock("d/f.mtx.flock") + "  Another process already has the file locked.");
    for (const auto timeout : {-1ms, 1ms, 100ms}) {
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(text_of(rival.try_lock_for(timeout)),
                  unable_to_lock("d/f.mtx.flock") + "  The lock operation timed out.");
        const auto took = std::chrono::steady_clock::now() - start;
        EXPECT_GE(took, timeout);
        EXPECT_LT(took, std::max(timeout, 0ms) + 5ms);
    }
    EXPECT_EQ(thrown_by([] { THR_IP_MUTEX_OBJ("none/f").lock(); }), "Failed to create a lock for file \"none/f\".");

    std::filesystem::create_directory("g.mtx.flock");
    EXPECT_EQ(text_of(THR_IP_MUTEX_OBJ("g").lock_nothrow()), unable_to_lock("g.mtx.flock") + "\n\tIs a directory");
}

TEST_F(ThrInterprocess, AScopedMutexHandsItsLockOn) {
    THR_IP_MUTEX_OBJ first("d/a");
    THR_IP_MUTEX_OBJ second("d/b");
    {
        THR_IP_SCOPED_MUTEX scope(&first);
        THR_IP_SCOPED_MUTEX other(&second);
        scope = THR_IP_SCOPED_MUTEX(std::move(other));
        EXPECT_TRUE(scope.was_lock_successful());
        EXPECT_THAT(list_directory("d"), ElementsAre("b.mtx.flock"));
    }
    EXPECT_THAT(list_directory("d"), IsEmpty());
    THR_IP_MUTEX_OBJ impossible("none/f");
    EXPECT_FALSE(THR_IP_SCOPED_MUTEX(&impossible).was_lock_successful());
    EXPECT_FALSE(THR_IP_SCOPED_MUTEX(nullptr).was_lock_successful());
}

TEST_F(ThrInterprocess, NoUpdateIsLostWhileOwnersAreKilled) {
    constexpr int PROCESSES = 16;
    constexpr int ROUNDS = 10;
    write_file("counter", "0");
    std::list<CHILD_PROCESS> children;
    for (int index = 0; index < PROCESSES; ++index) {
        children.emplace_back([index] {
            THR_IP_MUTEX_OBJ mutex("counter");
            for (int round = 1; round <= ROUNDS; ++round) {
                const THR_IP_SCOPED_MUTEX lock(&mutex);
                const int value = std::stoi(read_file("counter"));
                std::this_thread::sleep_for(1ms);
                write_file("counter", std::to_string(value + 1));
                if (round == ROUNDS && index % 2 == 0) {
                    raise(SIGKILL);
                }
            }
        });
    }
    for (CHILD_PROCESS& child : children) {
        EXPECT_FALSE(child.wait().timed_out);
    }
    EXPECT_EQ(read_file("counter"), std::to_string(PROCESSES * ROUNDS));
}

TEST_F(ThrInterprocess, AWaitingWriterKeepsReadersOutAndOutlivesKilledOnes) {
    THR_IP_READ_WRITE_SEMAPHORE sem("d/f");
    const auto can_read = [&] { return sem.try_read_lock() && (sem.read_unlock(), true); };
    CHILD_PROCESS reader = holder_of(&THR_IP_READ_WRITE_SEMAPHORE::read_lock);
    ASSERT_TRUE(reader.wait_for_output("held"));
    EXPECT_TRUE(can_read());
    EXPECT_FALSE(sem.try_write_lock());

    CHILD_PROCESS writer = holder_of(&THR_IP_READ_WRITE_SEMAPHORE::write_lock);
    EXPECT_TRUE(wait_until([&] { return !can_read(); }));
    EXPECT_EQ(writer.out(), "");
    reader.send_signal(SIGKILL);
    ASSERT_TRUE(writer.wait_for_output("held"));
    EXPECT_FALSE(sem.try_write_lock());

    writer.send_signal(SIGKILL);
    sem.read_lock();
    EXPECT_THAT(
        list_directory("d"),
        ElementsAre(MatchesRegex("f\\.[^.]*\\." + std::to_string(getpid()) + "\\.rdr\\.flock"), "f.wri.mtx.flock"));
}

TEST_F(ThrInterprocess, ReadersNeverSeeAHalfWrittenFile) {
    write_file("d/f", "whole");
    std::list<CHILD_PROCESS> children;
    for (int index = 0; index < 4; ++index) {
        children.emplace_back([] {
            THR_IP_READ_WRITE_SEMAPHORE sem("d/f");
            for (int round = 0; round < 15; ++round) {
                sem.write_lock();
                write_file("d/f", "half");
                std::this_thread::sleep_for(2ms);
                write_file("d/f", "whole");
                sem.write_unlock();
                sem.read_lock();
                std::this_thread::sleep_for(1ms);
                if (read_file("d/f") != "whole") {
                    _exit(1);
                }
                sem.read_unlock();
            }
        });
    }
    for (CHILD_PROCESS& child : children) {
        EXPECT_EQ(child.wait().exit_code, 0);
    }
    EXPECT_THAT(list_directory("d"), ElementsAre("f"));
}

TEST_F(ThrInterprocess, FilesInOneDirectoryDoNotBlockEachOther) {
    THR_IP_READ_WRITE_SEMAPHORE reader("d/f.db");
    reader.read_lock();
    for (const char* other : {"d/f", "d/g", "d/f.db.1"}) {
        EXPECT_TRUE(THR_IP_READ_WRITE_SEMAPHORE(other).try_write_lock()) << other;
    }
    EXPECT_FALSE(THR_IP_READ_WRITE_SEMAPHORE("d/f.db").try_write_lock());
    EXPECT_EQ(list_directory("d").size(), 1u);
}

TEST_F(ThrInterprocess, LocksNestButDoNotChangeTheirKind) {
    THR_IP_READ_WRITE_SEMAPHORE sem("d/f");
    sem.read_lock();
    sem.read_lock();
    sem.read_unlock();
    EXPECT_THAT(thrown_by([&] { sem.write_lock(); }), testing::HasSubstr(".wtr.flock\".  Another process"));
    sem.read_unlock();

    sem.write_lock();
    EXPECT_TRUE(sem.try_write_lock());
    sem.write_unlock();
    EXPECT_THAT(thrown_by([&] { sem.read_lock(); }), testing::HasSubstr(".rdr.flock\".  Another process"));
    sem.write_unlock();
    EXPECT_THAT(list_directory("d"), IsEmpty());
    EXPECT_THR_ERROR(sem.read_unlock(), "sem->m_readers_ref_count > 0");
    EXPECT_THR_ERROR(sem.write_unlock(), "sem->m_writers_ref_count > 0");
}

TEST_F(ThrInterprocess, AFailedSemaphoreLockHoldsNothing) {
    EXPECT_EQ(thrown_by([] { THR_IP_READ_WRITE_SEMAPHORE("none/f"); }), "Failed to create a lock for file \"none/f\".");
    THR_IP_READ_WRITE_SEMAPHORE sem("d/f");
    std::filesystem::create_directory("d/f.wri.mtx.flock");
    EXPECT_EQ(thrown_by([&] { sem.write_lock(); }), unable_to_lock("d/f.wri.mtx.flock") + "\n\tIs a directory");
    EXPECT_THAT(list_directory("d"), ElementsAre("f.wri.mtx.flock"));

    std::filesystem::create_directory("d/f.cri.mtx.flock");
    EXPECT_FALSE(sem.try_read_lock());
    EXPECT_EQ(thrown_by([&] { sem.read_lock(); }), unable_to_lock("d/f.cri.mtx.flock") + "\n\tIs a directory");
}

TEST_F(ThrInterprocess, EndedProcessesAreNotActive) {
    CHILD_PROCESS child([] { pause(); });
    EXPECT_TRUE(thr_is_pid_active(child.id()));
    child.send_signal(SIGKILL);
    EXPECT_TRUE(wait_until([&] { return !thr_is_pid_active(child.id()); }));  // before it is reaped
    EXPECT_TRUE(thr_is_pid_active(1));
    EXPECT_FALSE(thr_is_pid_active(0));
    EXPECT_FALSE(thr_is_pid_active(-1));
}

TEST_F(ThrInterprocess, TheTestGuardRestoresTheMode) {
    {
        const THR_ENABLE_INTERPROCESS_FOR_UTST outer;
        { const THR_ENABLE_INTERPROCESS_FOR_UTST inner; }
        EXPECT_TRUE(thr_is_interprocess_mode());
    }
    EXPECT_FALSE(thr_is_interprocess_mode());
}

}  // namespace
