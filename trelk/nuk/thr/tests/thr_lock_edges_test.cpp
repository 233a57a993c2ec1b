// The edges of the interprocess locks: many files under a low descriptor limit, hard links, forked children, other
// users after a kill, long names and the time-outs.
#include <fcntl.h>
#include <gmock/gmock.h>
#include <grp.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <future>
#include <system_error>
#include <thread>
#include <tuple>

#include "testing/child_process.h"
#include "testing/files.h"
#include "testing/wait_until.h"
#include "trelk/nuk/thr/tests/thr_lock_outcome.h"
#include "trelk/nuk/thr/thr_file_mutex.h"
#include "trelk/nuk/thr/thr_interprocess_mutex.h"
#include "trelk/nuk/thr/thr_interprocess_rw_sem.h"

using namespace brenvox_testing;
using namespace std::chrono_literals;
using std::chrono::milliseconds;
using std::chrono::steady_clock;
namespace fs = std::filesystem;

namespace {

std::string outcome(const THR_IP_LOCK_RESULT& result) {
    return thr_lock_outcome(result);
}

// What another process gets when it tries once.
std::string another_process_tries(const std::function<THR_IP_LOCK_RESULT()>& attempt) {
    const CHILD_RESULT child = run_forked([&] {
        std::printf("%s", outcome(attempt()).c_str());
        std::fflush(stdout);
        _exit(0);
    });
    return child.out;
}

std::string mutex_tried_by_another(const std::string& name) {
    return another_process_tries([&] { return THR_IP_MUTEX_OBJ(name.c_str()).try_lock(); });
}

std::string file_mutex_tried_by_another(const std::string& name) {
    return another_process_tries([&] { return THR_IP_FILE_MUTEX_OBJ(name).try_lock(); });
}

size_t open_descriptors() {
    return static_cast<size_t>(std::distance(fs::directory_iterator("/proc/self/fd"), fs::directory_iterator()));
}

void say(const char* text) {
    std::puts(text);
    std::fflush(stdout);
}

void wait_for_file(const std::string& name) {
    while (!file_exists(name)) {
        std::this_thread::sleep_for(1ms);
    }
}

// A sticky directory that every user may write, as /tmp is; the test's own scratch is closed to other users.
struct SHARED_DIRECTORY {
    SHARED_DIRECTORY() {
        if (mkdtemp(path.data()) == nullptr || chmod(path.c_str(), 01777) != 0) {
            throw std::system_error(errno, std::generic_category(), path);
        }
    }
    ~SHARED_DIRECTORY() { fs::remove_all(path); }
    SHARED_DIRECTORY(const SHARED_DIRECTORY&) = delete;
    SHARED_DIRECTORY& operator=(const SHARED_DIRECTORY&) = delete;

    std::string path = "/tmp/shared.XXXXXX";
};

// A child of root that runs as another user, with the umask that keeps everything it makes to itself.
std::function<void()> as_user(uid_t user, std::function<void()> body) {
    return [user, body = std::move(body)] {
        if (setgroups(0, nullptr) != 0 || setresgid(user, user, user) != 0 || setresuid(user, user, user) != 0) {
            _exit(100);
        }
        umask(077);
        body();
    };
}

// One process locks thousands of files in turn with a limit of 256 descriptors: none is kept, so the last lock is as
// real as the first, and excludes a process that comes by a hard link.
TEST(ThrLockEdges, ThousandsOfFilesLockedInTurnKeepNoDescriptor) {
    constexpr int FILES = 3000;
    fs::create_directories("d");
    for (int index = 0; index < FILES; ++index) {
        write_file("d/" + std::to_string(index), "data");
    }
    fs::create_hard_link("d/0", "again");
    const CHILD_RESULT result = run_forked([] {
        const rlimit limit{256, 256};
        if (setrlimit(RLIMIT_NOFILE, &limit) != 0) {
            _exit(100);
        }
        const size_t before = open_descriptors();
        for (int index = 0; index < FILES; ++index) {
            const std::string name = "d/" + std::to_string(index);
            THR_IP_FILE_MUTEX_OBJ file_mutex(name);
            THR_IP_MUTEX_OBJ mutex(name.c_str());
            THR_IP_READ_WRITE_SEMAPHORE sem(name.c_str());
            if (!file_mutex.try_lock() || !mutex.try_lock() || !sem.try_write_lock()) {
                std::printf("lock %d failed\n", index);
                std::fflush(stdout);
                _exit(1);
            }
            sem.write_unlock();
            mutex.unlock();
        }
        const size_t after = open_descriptors();
        THR_IP_FILE_MUTEX_OBJ last("d/0");
        const std::string locked = outcome(last.try_lock());
        std::printf("descriptors %s, last %s, by a hard link %s\n", after == before ? "flat" : "grew", locked.c_str(),
                    file_mutex_tried_by_another("again").c_str());
        std::fflush(stdout);
        _exit(0);
    });
    EXPECT_EQ(result.exit_code, 0) << result.out << result.err;
    EXPECT_EQ(result.out, "descriptors flat, last locked, by a hard link busy\n");
}

// Without a descriptor to spare no lock can be taken, and none is granted.
TEST(ThrLockEdges, NoLockIsGrantedWithoutADescriptor) {
    write_file("data", "");
    const CHILD_RESULT result = run_forked([] {
        THR_IP_FILE_MUTEX_OBJ file_mutex("data");
        THR_IP_MUTEX_OBJ mutex("data");
        // Each call and error once while there are descriptors: a sanitized build needs some to check the first use
        // of a class.
        if (!file_mutex.try_lock() || !mutex.try_lock()) {
            _exit(1);
        }
        file_mutex.unlock();
        mutex.unlock();
        fs::create_directories("directory");
        (void)outcome(THR_IP_FILE_MUTEX_OBJ("directory").try_lock());
        while (dup(0) >= 0) {
        }
        std::printf("%s\n%s\n", outcome(file_mutex.try_lock()).c_str(), outcome(mutex.try_lock()).c_str());
        std::fflush(stdout);
        _exit(0);
    });
    EXPECT_THAT(result.out + result.err, testing::MatchesRegex("Unable to lock file .*Too many open files\n"
                                                               "Unable to lock file .*Too many open files\n"));
}

// A program that holds a lock and forks workers: a worker that ends, or unlocks its copy first, takes nothing from
// its parent, and one that outlives the program keeps nothing of it.
TEST(ThrLockEdges, AForkedChildNeitherFreesNorKeepsItsParentsLock) {
    fs::create_directories("d");
    write_file("d/data", "");
    CHILD_PROCESS program([] {
        static THR_IP_MUTEX_OBJ instance("d/program");
        static THR_IP_FILE_MUTEX_OBJ data("d/data");
        if (!instance.try_lock() || !data.try_lock()) {
            _exit(1);
        }
        if (fork() == 0) {
            exit(0);
        }
        if (fork() == 0) {
            instance.unlock();
            data.unlock();
            exit(0);
        }
        while (wait(nullptr) > 0) {
        }
        say("held");
        if (fork() == 0) {
            wait_for_file("worker done");
            _exit(0);
        }
        wait_for_file("end");
        exit(0);
    });
    ASSERT_TRUE(program.wait_for_output("held"));
    EXPECT_TRUE(file_exists("d/program.mtx.flock"));
    EXPECT_EQ(mutex_tried_by_another("d/program"), "busy");
    EXPECT_EQ(file_mutex_tried_by_another("d/data"), "busy");

    write_file("end", "");
    EXPECT_EQ(program.wait().exit_code, 0);
    EXPECT_FALSE(file_exists("d/program.mtx.flock"));
    EXPECT_EQ(mutex_tried_by_another("d/program"), "locked");
    EXPECT_EQ(file_mutex_tried_by_another("d/data"), "locked");
    write_file("worker done", "");
}

// A holder killed in a shared sticky directory, under a umask that keeps its files to itself, leaves files that
// another user can neither remove nor own; they must not keep that user out.
TEST(ThrLockEdges, AnotherUserTakesTheLocksOfAKilledHolderAtOnce) {
    const SHARED_DIRECTORY scratch;
    const std::string& shared = scratch.path;
    const std::string file = shared + "/f";
    const auto take_all = [file] {
        THR_IP_MUTEX_OBJ mutex(file.c_str());
        THR_IP_READ_WRITE_SEMAPHORE sem(file.c_str());
        const THR_IP_LOCK_RESULT locked = mutex.try_lock();
        std::printf("mutex %s, ", outcome(locked).c_str());
        try {
            sem.write_lock();
            std::printf("writer locked, ");
            sem.write_unlock();
            sem.read_lock();
            std::printf("reader locked");
        } catch (const BRENVOX_EXCEPTION& failure) {
            std::printf("%s", failure.message().to_string().c_str());
        }
        std::fflush(stdout);
    };
    CHILD_PROCESS holder(as_user(1000, [file] {
        THR_IP_MUTEX_OBJ mutex(file.c_str());
        THR_IP_READ_WRITE_SEMAPHORE sem(file.c_str());
        try {
            mutex.lock();
            sem.read_lock();
        } catch (const BRENVOX_EXCEPTION& failure) {
            std::fprintf(stderr, "%s\n", failure.message().to_string().c_str());
            _exit(1);
        }
        say("held");
        pause();
    }));
    ASSERT_TRUE(holder.wait_for_output("held")) << holder.err();
    EXPECT_EQ(run_forked(as_user(2000,
                                 [file] {
                                     std::printf("%s", outcome(THR_IP_MUTEX_OBJ(file.c_str()).try_lock()).c_str());
                                     std::fflush(stdout);
                                 }))
                  .out,
              "busy");
    holder.send_signal(SIGKILL);
    holder.wait();
    EXPECT_FALSE(list_directory(shared).empty());  // what the killed holder left

    const CHILD_RESULT other = run_forked(as_user(2000, take_all));
    EXPECT_EQ(other.out, "mutex locked, writer locked, reader locked") << other.err;
    EXPECT_EQ(run_forked(as_user(65534, take_all)).out, "mutex locked, writer locked, reader locked");
}

// A user who may only read the file locks it shared: kept out by a writer, and keeping a writer out, but not another
// such reader, since none of them can replace the file.
TEST(ThrLockEdges, AFileThatMayOnlyBeReadIsLockedShared) {
    const SHARED_DIRECTORY scratch;
    const std::string file = scratch.path + "/data";
    write_file(file, "rows");
    ASSERT_EQ(chmod(file.c_str(), 0644), 0);
    const auto reader_gets = [&] {
        return run_forked(as_user(65534,
                                  [&] {
                                      std::printf("%s", outcome(THR_IP_FILE_MUTEX_OBJ(file).try_lock()).c_str());
                                      std::fflush(stdout);
                                  }))
            .out;
    };
    {
        THR_IP_FILE_MUTEX_OBJ writer(file);
        ASSERT_EQ(outcome(writer.try_lock()), "locked");
        EXPECT_EQ(reader_gets(), "busy");
    }
    CHILD_PROCESS reader(as_user(65534, [&] {
        THR_IP_FILE_MUTEX_OBJ shared(file);
        if (shared.try_lock()) {
            say("held");
            pause();
        }
    }));
    ASSERT_TRUE(reader.wait_for_output("held"));
    EXPECT_EQ(reader_gets(), "locked");
    EXPECT_EQ(outcome(THR_IP_FILE_MUTEX_OBJ(file).try_lock()), "busy");
}

// Up to the longest name that a directory holds; the lock files of such a name are named after it as well as they fit.
TEST(ThrLockEdges, NamesUpToTheLongestThatTheFileSystemTakesCanBeLocked) {
    fs::create_directories("d");
    for (const size_t length : {236, 246, 250, 255}) {
        SCOPED_TRACE(length);
        const std::string name = "d/" + std::string(length - 1, 'n');
        for (const char last : {'a', 'b'}) {
            THR_IP_MUTEX_OBJ mutex((name + last).c_str());
            EXPECT_EQ(outcome(mutex.try_lock()), "locked");
            EXPECT_EQ(mutex_tried_by_another(name + last), "busy");
            EXPECT_EQ(mutex_tried_by_another(name + static_cast<char>('a' + 'b' - last)), "locked");
            mutex.unlock();

            // Held one way, tried the other by another process.
            const std::string file = name + last;
            THR_IP_READ_WRITE_SEMAPHORE sem(file.c_str());
            for (const auto& [hold, release, rival] :
                 {std::tuple(&THR_IP_READ_WRITE_SEMAPHORE::try_write_lock, &THR_IP_READ_WRITE_SEMAPHORE::write_unlock,
                             &THR_IP_READ_WRITE_SEMAPHORE::try_read_lock),
                  std::tuple(&THR_IP_READ_WRITE_SEMAPHORE::try_read_lock, &THR_IP_READ_WRITE_SEMAPHORE::read_unlock,
                             &THR_IP_READ_WRITE_SEMAPHORE::try_write_lock)}) {
                ASSERT_TRUE((sem.*hold)());
                EXPECT_EQ(
                    run_forked([&] { _exit((THR_IP_READ_WRITE_SEMAPHORE(file.c_str()).*rival)() ? 1 : 0); }).exit_code,
                    0);
                (sem.*release)();
            }
        }
        EXPECT_THAT(list_directory("d"), testing::IsEmpty());
    }
}

// A time-out of seconds lasts what it says, for every lock at once.
TEST(ThrLockEdges, TimeOutsLastWhatTheySay) {
    fs::create_directories("d");
    write_file("d/data", "");
    CHILD_PROCESS holder([] {
        THR_IP_MUTEX_OBJ mutex("d/mutex");
        THR_IP_FILE_MUTEX_OBJ data("d/data");
        if (mutex.try_lock() && data.try_lock()) {
            say("held");
            pause();
        }
    });
    ASSERT_TRUE(holder.wait_for_output("held"));
    const auto measure = [](const std::function<THR_IP_LOCK_RESULT(milliseconds)>& attempt, milliseconds limit) {
        return std::async(std::launch::async, [=] {
            const auto start = steady_clock::now();
            const std::string result = outcome(attempt(limit));
            const auto took = std::chrono::duration_cast<milliseconds>(steady_clock::now() - start);
            return result + " after " + std::to_string(took.count() - limit.count()) + " ms over";
        });
    };
    const auto mutex = [](milliseconds limit) { return THR_IP_MUTEX_OBJ("d/mutex").try_lock_for(limit); };
    const auto data = [](milliseconds limit) { return THR_IP_FILE_MUTEX_OBJ("d/data").try_lock_for(limit); };
    std::vector<std::future<std::string>> waits;
    for (const milliseconds limit : {2000ms, 3300ms, 5000ms}) {
        waits.push_back(measure(mutex, limit));
        waits.push_back(measure(data, limit));
    }
    waits.push_back(measure(mutex, 1ms));
    waits.push_back(measure(data, 1ms));
    for (auto& wait : waits) {
        const std::string result = wait.get();
        std::printf("%s\n", result.c_str());
        // What is over is the wake-up of a busy machine: 0 or 1 ms alone, a few in a sanitized build beside other
        // tests; pauses that overran the limit cost hundreds.
        EXPECT_THAT(result, testing::MatchesRegex("timed out after [0-9]?[0-9] ms over"));
    }
}

}  // namespace
