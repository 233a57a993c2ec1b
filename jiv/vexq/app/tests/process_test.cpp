#include <sys/wait.h>

#include <QSignalSpy>

#include "jiv/vexq/app/vexq_process.h"
#include "jiv/vexq/app/vexq_thread.h"
#include "jiv/vexq/tests/gui_test.h"
#include "testing/files.h"
#include "trelk/nuk/thr/thr_thread.h"

using namespace brenvox_testing;
using Process = APP_TEST;
using Thread = GUI_TEST;

TEST_F(Process, StartsWhatItWasGivenEarlier) {
    VEXQ_PROCESS process;
    process.set_program("echo");
    process.set_arguments({"kept"});
    process.start("echo", {"other"});
    ASSERT_TRUE(process.waitForFinished());
    process.start();
    ASSERT_TRUE(process.waitForFinished());
    EXPECT_EQ(process.readAll().toStdString(), "kept\n");
}

TEST_F(Process, PassesArgumentsWholeAndReportsTheExitCode) {
    VEXQ_IPC_PROCESS process;
    const QSignalSpy finished(&process, &VEXQ_IPC_PROCESS::finished);
    EXPECT_TRUE(process.is_starting_or_running());
    process.start("sh", {"-c", R"(printf '<%s>' "$@" > words; echo exit 9; exit 3)", "sh", R"(a "b" c\)", "", "d\ne"});
    ASSERT_TRUE(process_until([&] { return !finished.isEmpty(); }));
    EXPECT_EQ(finished[0][0].toInt(), 3);
    EXPECT_FALSE(process.is_starting_or_running());
    EXPECT_EQ(read_file("words"), "<a \"b\" c\\><><d\ne>");
}

TEST_F(Process, ReportsZeroWhenTerminatedAndNothingWhenItCannotStart) {
    VEXQ_IPC_PROCESS missing;
    const QSignalSpy missing_finished(&missing, &VEXQ_IPC_PROCESS::finished);
    missing.start("./no_such_program", {});
    ASSERT_TRUE(process_until([&] { return !missing.is_starting_or_running(); }));

    VEXQ_IPC_PROCESS sleeper;
    const QSignalSpy finished(&sleeper, &VEXQ_IPC_PROCESS::finished);
    sleeper.start("sh", {"-c", "touch started; sleep 1000"});
    ASSERT_TRUE(process_until([] { return file_exists("started"); }));
    sleeper.terminate();
    ASSERT_TRUE(process_until([&] { return !finished.isEmpty(); }));
    EXPECT_EQ(finished[0][0].toInt(), 0);
    EXPECT_TRUE(missing_finished.isEmpty());
}

// The child's input ends at once, since nobody can write to it.
TEST_F(Process, AChildThatReadsItsInputEnds) {
    for (const char* script : {"cat > /dev/null; exit 3", "read answer; exit 3", "sort; exit 3"}) {
        SCOPED_TRACE(script);
        VEXQ_IPC_PROCESS process;
        const QSignalSpy finished(&process, &VEXQ_IPC_PROCESS::finished);
        process.start("sh", {"-c", script});
        ASSERT_TRUE(process_until([&] { return !finished.isEmpty(); }));
        EXPECT_EQ(finished[0][0].toInt(), 3);
    }
}

TEST_F(Process, ATerminateRightAfterTheStartEndsTheChild) {
    VEXQ_IPC_PROCESS process;
    const QSignalSpy finished(&process, &VEXQ_IPC_PROCESS::finished);
    process.start("sh", {"-c", "sleep 3; touch ran; exit 6"});
    process.terminate();
    ASSERT_TRUE(process_until([&] { return !finished.isEmpty(); }));
    EXPECT_EQ(finished[0][0].toInt(), 0);
    EXPECT_FALSE(file_exists("ran"));
}

TEST_F(Process, LeavesNoChildWhenDestroyedAtOnce) {
    VEXQ_IPC_PROCESS().start("sleep", {"1000"});
    EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
}

TEST_F(Thread, RunsInTheWrapperChainUntilItsWorkerDies) {
    static THR_THREAD_WRAPPER_FUNC next = nullptr;
    static std::atomic<int> wrapped = 0;
    const auto wrapper = [](THR_THREAD_FUNC function, void* argument) {
        ++wrapped;
        return next != nullptr ? next(function, argument) : function(argument);
    };
    thr_thread_set_next_wrapper_func(wrapper, &next);

    struct WORKER : VEXQ_THREAD_WORKER {
        void startWork() override {
            while (!is_end_requested()) {
                QThread::yieldCurrentThread();
            }
            deleteLater();
        }
    };
    VEXQ_THREAD thread;
    auto* worker = new WORKER;
    worker->moveToThread(&thread);
    QMetaObject::invokeMethod(worker, "startWork", Qt::QueuedConnection);
    thread.start();
    worker->endWork();
    ASSERT_TRUE(process_until([&] { return thread.isFinished(); }));
    EXPECT_EQ(wrapped, 1);
}

namespace {

thread_local int chain_depth = 0;  // how many wrappers of the chain the calling thread is in
THR_THREAD_WRAPPER_FUNC next_after_counter = nullptr;

void* count_depth(THR_THREAD_FUNC function, void* argument) {
    ++chain_depth;
    void* result = next_after_counter != nullptr ? next_after_counter(function, argument) : function(argument);
    --chain_depth;
    return result;
}

// Notes how deep in the chain its work began, then ends its thread.
struct DEPTH_WORKER : VEXQ_THREAD_WORKER {
    void startWork() override {
        depth_at_start = chain_depth;
        deleteLater();
    }
    static inline std::atomic<int> depth_at_start = -1;
};

}  // namespace

TEST_F(Thread, StartsWorkWiredDirectlyInsideTheWrapperChain) {
    thr_thread_set_next_wrapper_func(count_depth, &next_after_counter);
    const std::function<void(VEXQ_THREAD&, DEPTH_WORKER*)> wirings[] = {
        [](VEXQ_THREAD& thread, DEPTH_WORKER* worker) {
            QObject::connect(&thread, &VEXQ_THREAD::started_in_chain, worker, &VEXQ_THREAD_WORKER::startWork);
        },
        [](VEXQ_THREAD& thread, DEPTH_WORKER* worker) {
            QObject::connect(&thread, SIGNAL(started_in_chain()), worker, SLOT(startWork()));
        },
    };
    for (const auto& wire : wirings) {
        DEPTH_WORKER::depth_at_start = -1;
        VEXQ_THREAD thread;
        auto* worker = new DEPTH_WORKER;
        worker->moveToThread(&thread);
        wire(thread, worker);
        thread.start();
        ASSERT_TRUE(process_until([&] { return thread.isFinished(); }));
        EXPECT_EQ(DEPTH_WORKER::depth_at_start, 1);
    }
}
