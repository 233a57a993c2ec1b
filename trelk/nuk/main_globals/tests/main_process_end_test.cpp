#include "trelk/nuk/main_globals/main_process_end.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>

#include "testing/child_process.h"
#include "testing/files.h"
#include "trelk/nuk/main_globals/main_module_guard.h"

namespace {

using namespace brenvox_testing;

// Only the children of these tests print.
bool report_when_destroyed = false;

// Says, as it is destroyed, whether the process knew by then that it was ending.
struct REPORTER {
    ~REPORTER() {
        if (report_when_destroyed) {
            std::fputs(main_process_is_ending() ? "ending " : "running ", stdout);
        }
    }
};

const REPORTER built_at_load;

// Threads of sanitized builds are not guarded at their start.
void guard_this_thread() {
#ifdef BRENVOX_SANITIZED
    module_guard_thread_init();
#endif
}

TEST(ProcessEnd, IsKnownBeforeTheFirstStaticObjectIsDestroyed) {
    const struct {
        const char* name;
        std::function<void()> body;
        int exit_code;
        std::string out;
    } cases[] = {
        // A return from main is an exit on the main thread, which also tells the objects built after start-up.
        {"exit on the main thread",
         [] {
             static const REPORTER built_while_running;
             report_when_destroyed = true;
             std::exit(0);
         },
         0, "ending ending "},
        // Objects built after start-up have their exit handlers run before any that a module registered at load.
        {"exit on another thread",
         [] {
             report_when_destroyed = true;
             std::thread([] {
                 guard_this_thread();
                 static const REPORTER built_while_running;
                 std::exit(3);
             }).join();
         },
         3, "ending ending "},
        {"a thread that ends while another runs on",
         [] {
             std::thread([] {
                 guard_this_thread();
                 thread_local const REPORTER of_the_thread;
                 report_when_destroyed = true;
             }).join();
             std::fputs(main_process_is_ending() ? "ending " : "running ", stdout);
             std::fflush(stdout);
             std::_Exit(0);
         },
         0, "running running "},
        {"a library unloaded",
         [] {
             void* const library = dlopen(staged_file("libmain_guarded_module.so").c_str(), RTLD_NOW);
             std::fputs(library != nullptr && dlclose(library) == 0 ? "unloaded " : dlerror(), stdout);
             std::fputs(main_process_is_ending() ? "ending " : "running ", stdout);
             std::fflush(stdout);
             std::_Exit(0);
         },
         0, "unloaded running "},
    };
    for (const auto& [name, body, exit_code, out] : cases) {
        const CHILD_RESULT result = run_forked(body);
        EXPECT_EQ(result.exit_code, exit_code) << name << result.err;
        EXPECT_EQ(result.out, out) << name;
    }
    EXPECT_FALSE(main_process_is_ending());
}

}  // namespace
