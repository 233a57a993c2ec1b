#include "trelk/nuk/thr/thr_thread.h"

#include <gmock/gmock.h>
#include <signal.h>
#include <unistd.h>

#include "testing/child_process.h"
#include "testing/files.h"
#include "testing/fresh_process.h"
#include "testing/wait_until.h"
#include "trelk/h/brenvox_no_destructor.h"
#include "trelk/nuk/thr/tests/thr_expectations.h"
#include "trelk/nuk/thr/thr_diagnostics.h"
#include "trelk/nuk/thr/thr_event.h"
#include "trelk/nuk/thr/thr_mutex.h"
#include "trelk/nuk/thr/thr_process.h"

using namespace brenvox_testing;
using testing::ContainsRegex;
using testing::HasSubstr;

namespace {

std::string trace;

template <char NAME>
THR_THREAD_WRAPPER_FUNC next_slot = nullptr;

template <char NAME>
void* tracing_wrapper(THR_THREAD_FUNC function, void* argument) {
    trace += NAME;
    void* result = next_slot<NAME>(function, argument);
    trace += NAME;
    return result;
}

void* traced_echo(void* argument) {
    trace += '*';
    return argument;
}

void* own_id(void*) {
    return thr_thread_self();
}

void* wait_for_event(void* event) {
    static_cast<THR_EVENT_OBJ*>(event)->wait();
    return nullptr;
}

// A wrapper stays in the chain for the life of the process, and every later thread would run through it: the tests that
// add some run in a new copy of the program.
TEST(ThrThread, WrappersRunInRegistrationOrder) {
    if (ran_in_fresh_process()) {
        return;
    }
    thr_thread_set_next_wrapper_func(tracing_wrapper<'a'>, &next_slot<'a'>);
    thr_thread_set_next_wrapper_func(tracing_wrapper<'b'>, &next_slot<'b'>);
    EXPECT_THR_ERROR(thr_thread_set_next_wrapper_func(tracing_wrapper<'a'>, &next_slot<'a'>),
                     "*next_wrapper_func_ptr == 0");
    EXPECT_EQ(thr_thread_wait(thr_thread_create(traced_echo, &trace, 1)), &trace);
    EXPECT_EQ(thr_thread_wrapper(traced_echo, &trace), &trace);
    EXPECT_EQ(trace, "ab*baab*ba");
}

TEST(ThrThread, ExitSkipsHandlersAndWrapperCleanUps) {
    if (ran_in_fresh_process()) {
        return;
    }
    thr_thread_set_next_wrapper_func(tracing_wrapper<'a'>, &next_slot<'a'>);
    const auto leave_early = [](void* argument) -> void* {
        try {
            thr_thread_exit(argument);
        } catch (...) {
            return nullptr;
        }
    };
    const THR_THREAD_ID thread = thr_thread_create(leave_early, &trace);
    EXPECT_TRUE(wait_until([&] { return !thr_thread_is_running(thread); }));
    EXPECT_EQ(trace, "a");
    EXPECT_EQ(thr_thread_wait(thread), &trace);
}

TEST(ThrThread, Identity) {
    EXPECT_NE(THR_THREAD_MAIN_ID, nullptr);
    EXPECT_EQ(thr_thread_wrapper(own_id, nullptr), THR_THREAD_MAIN_ID);
    EXPECT_EQ(on_another_thread([] { return thr_thread_wrapper(own_id, nullptr); }), nullptr);
    const THR_THREAD_ID thread = thr_thread_create(own_id, nullptr);
    EXPECT_EQ(thr_thread_wait(thread), thread);
}

TEST(ThrThread, DetachingBeforeAfterAndDuringTheEnd) {
    THR_THREAD_ID thread = thr_thread_create(own_id, nullptr);
    ASSERT_TRUE(wait_until([&] { return !thr_thread_is_running(thread); }));
    thr_thread_detach(thread);
    const size_t idle_threads = list_directory("/proc/self/task").size();

    // A detached thread tells nobody when it has let go of the event, so the event is never destroyed.
    static BRENVOX_NO_DESTRUCTOR<THR_EVENT_OBJ> go;
    thread = thr_thread_create(wait_for_event, go.get());
    EXPECT_EQ(thr_thread_is_running(thread), 1);
    thr_thread_detach(thread);
    go->post();
    for (int round = 0; round < 300; ++round) {
        thr_thread_detach(thr_thread_create(own_id, nullptr));
    }
    EXPECT_TRUE(wait_until([&] { return list_directory("/proc/self/task").size() <= idle_threads; }));
}

TEST(ThrThread, VariablesArePerThread) {
    THR_THREAD_VAR variable = 0;
    EXPECT_EQ(thr_thread_var_set(&variable, &variable), EINVAL);
    ASSERT_EQ(thr_thread_var_init(&variable), 0);
    ASSERT_EQ(thr_thread_var_set(&variable, &variable), 0);
    EXPECT_EQ(on_another_thread([&] { return thr_thread_var_get(&variable); }), nullptr);
    EXPECT_EQ(thr_thread_var_get(&variable), &variable);
    EXPECT_EQ(thr_thread_var_destroy(&variable), 0);
    EXPECT_EQ(thr_thread_var_get(&variable), nullptr);
}

TEST(ThrThread, AffinityNarrowsOnlyTheThread) {
    const uintptr_t all = thr_get_cpu_affinity_mask();
    const uintptr_t lowest = all & -all;
    EXPECT_EQ(thr_set_thread_affinity_mask(lowest | ~all), all);
    EXPECT_EQ(thr_get_cpu_affinity_mask(), all);
    EXPECT_EQ(thr_set_thread_affinity_mask(all), lowest);
    EXPECT_THR_ERROR(thr_set_thread_affinity_mask(~all), "affinity_mask != 0");
}

TEST(ThrThread, LongNamesAreCut) {
    // The main thread's name is the program's, as ps and the crash reports show it.
    const std::string own_name = read_file("/proc/thread-self/comm");
    thr_rename_thread("0123456789abcdefghij");
    EXPECT_EQ(read_file("/proc/thread-self/comm"), "0123456789abcde\n");
    thr_rename_thread(own_name.substr(0, own_name.size() - 1).c_str());
    EXPECT_EQ(read_file("/proc/thread-self/comm"), own_name);
}

TEST(ThrThread, ASignalDoesNotShortenASleep) {
    struct sigaction handled {};
    handled.sa_handler = [](int) {};
    struct sigaction before {};
    ASSERT_EQ(sigaction(SIGALRM, &handled, &before), 0);
    const uint32_t start = thr_get_tick_count();
    ualarm(10'000, 0);
    thr_msleep(100);
    EXPECT_GE(thr_get_tick_count() - start, 100u);
    sigaction(SIGALRM, &before, nullptr);
}

void print_report(const char* message, const char* sub_system, const char*, int) {
    std::printf("%s: %s\n", sub_system, message);
    std::fflush(stdout);
}

TEST(ThrDiagnostics, AnInternalErrorEndsTheProcessEvenWhenTheReportReturns) {
    EXPECT_THAT(run_forked([] { thr_mutex_try_lock(nullptr); }).err,
                ContainsRegex("^Internal Error: Sub-system: THR, File: .*thr_mutex.cpp, Line: [0-9]+\nmutex != 0\n"));
    const CHILD_RESULT result = run_forked([] {
        thr_set_report_func(print_report);
        thr_mutex_try_lock(nullptr);
    });
    EXPECT_EQ(result.out, "THR: mutex != 0\n");
    EXPECT_EQ(result.exit_code, 255);
}

TEST(ThrDiagnostics, ASystemFailureEndsTheProcessUnlessTheReportReturns) {
    const auto fail = [] { thr_thread_wait(THR_THREAD_MAIN_ID); };  // which has no system handle
    const CHILD_RESULT ended = run_forked(fail);
    EXPECT_EQ(ended.exit_code, 255);
    EXPECT_THAT(ended.err,
                HasSubstr("OS Failure: Linux could not shut down a thread\n\nBrenvox requested that Linux shut"));
    EXPECT_THAT(ended.err, HasSubstr("   * OS code: 3 (No such process)\n\nLocation: "));

    const CHILD_RESULT continued = run_forked([&] {
        thr_set_report_func(print_report);
        fail();
    });
    EXPECT_EQ(continued.exit_code, 0);
    EXPECT_THAT(continued.out, HasSubstr("THR: OS Failure: "));
}

TEST(ThrDiagnostics, DebugOutputStaysOnAfterItsFunctionIsRemoved) {
    const CHILD_RESULT result = run_forked([] {
        thr_run("no-such-program");
        thr_set_debug_func([](const char* sub_system, const char*, va_list) { std::fputs(sub_system, stdout); }, 1);
        thr_run("no-such-program");
        thr_set_debug_func(nullptr, 0);
        thr_run("no-such-program");
        std::fflush(stdout);
    });
    EXPECT_EQ(result.out,
              "THRTHRTHRTHRFake Debug: THR: CreateProcess failed!\n"
              "Fake Debug: THR:   Error Code     : 2\n"
              "Fake Debug: THR:   System Message : No such file or directory\n"
              "Fake Debug: THR:   Command        : no-such-program\n");
}

}  // namespace
