#include "trelk/nuk/main_globals/main_module_guard.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mman.h>

#include <string>
#include <thread>

#include "testing/child_process.h"
#include "testing/files.h"

namespace {

using namespace brenvox_testing;

std::string fault_text(const std::string& number) {
    return "Fatal error: SE " + number + " thrown. The Brenvox software will now exit.\n";
}

const std::string BAD_ACCESS = fault_text("-1073741819");
const std::string STACK_USED_UP = fault_text("-1073741571");
const std::string TERMINATED = "Fatal error: Program termination requested. The Brenvox software will now exit.\n";
const std::string RECURSION = "\n*** Internal Error: Recursive termination requested.\n";
const std::string REPORTER_FAILED = "\n*** Fatal Error: Failed to complete termination procedures\n";

TEST(ModuleGuard, EndsEveryFailureWithItsTextAndCode) {
    const struct {
        std::string failure;
        std::string text;
        int exit_code = 2;
    } cases[] = {
        {"null", BAD_ACCESS},
        {"divide", fault_text("-1073741676")},
        {"illegal", fault_text("-1073741795")},
        {"truncated", fault_text("-1073741818")},
        {"overflow", STACK_USED_UP},
        {"thread_overflow", STACK_USED_UP},
        {"pool_overflow", STACK_USED_UP},
        {"terminate", TERMINATED},
        {"throwing_initialiser", TERMINATED},
        {"after_unload", BAD_ACCESS},
        {"throwing_reporter", REPORTER_FAILED},
        {"faulting_reporter", RECURSION},
        {"returning_reporter", ""},
        {"resuming_reporter", "", 0},
        {"throwing_terminator", REPORTER_FAILED},
        {"terminating_terminator", RECURSION},
        {"returning_terminator", ""},
        {"own_handler", "own handler", 7},
        {"handler_of_another_thread", TERMINATED},
        {"locked_error_stream", BAD_ACCESS},
    };
    const CHILD_OPTIONS options{.environment = {{"MODULE", staged_file("libmain_guarded_module.so")}}};
    for (const auto& [failure, text, exit_code] : cases) {
        SCOPED_TRACE(failure);
        const CHILD_RESULT result = run_child({staged_file("main_guard_probe"), failure}, options);
        EXPECT_EQ(result.out, "before");
        EXPECT_EQ(result.err, text);
        EXPECT_EQ(result.exit_code, exit_code);
    }
}

size_t virtual_memory_kb() {
    const std::string status = read_file("/proc/self/status");
    return std::stoul(status.substr(status.find("VmSize:") + 7));
}

// Not at once, since the thread's last destructors may still need it, but once the thread has gone. The address may
// pass to the next thread's stack, so only the amount of memory tells.
TEST(ModuleGuard, FreesAThreadsSpareStackAfterItHasEnded) {
    stack_t stack = {};
    std::thread([&] {
        module_guard_thread_init();
        sigaltstack(nullptr, &stack);
    }).join();
    ASSERT_EQ(stack.ss_size, 512 * 1024);

    const size_t before_kb = virtual_memory_kb();
    for (int thread = 0; thread < 200; ++thread) {
        std::thread(module_guard_thread_init).join();
    }
    EXPECT_LT(virtual_memory_kb(), before_kb + 20 * 1024) << "the spare stacks of 200 threads take 100 MB";
}

TEST(TerminationFlag, BelongsToOneThreadAndStaysSet) {
    std::thread([] {
        EXPECT_FALSE(main_terminate_called(false));
        EXPECT_FALSE(main_terminate_called(true));
        EXPECT_TRUE(main_terminate_called(false));
        EXPECT_TRUE(main_terminate_called(true));
    }).join();
    EXPECT_FALSE(main_terminate_called(false));
}

}  // namespace
