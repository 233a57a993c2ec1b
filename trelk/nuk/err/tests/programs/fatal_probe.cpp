// Fails in the way that its argument names.
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <barrier>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <map>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "testing/faults.h"
#include "trelk/nuk/err/err_console_control.h"
#include "trelk/nuk/err/err_exception.h"
#include "trelk/nuk/err/err_stackwalker.h"
#include "trelk/nuk/err/tests/failing_module.h"
#include "trelk/nuk/main_globals/main_module_guard.h"

namespace {

using namespace brenvox_testing;

void overflow_on_a_thread() {
    std::thread([] {
        module_guard_thread_init();  // sanitizer builds do not see threads start
        overflow_the_stack();
    }).join();
}

void fault_on_eight_threads() {
    std::barrier start(8);
    std::vector<std::jthread> threads(8);
    for (std::jthread& thread : threads) {
        thread = std::jthread([&] {
            module_guard_thread_init();
            start.arrive_and_wait();
            write_to_null();
        });
    }
}

__attribute__((noinline)) void call_through_null() {
    void (*volatile function)() = nullptr;
    function();
    function = nullptr;  // keeps the call from becoming a jump
}

void fault_while_output_is_locked() {
    flockfile(stdout);
    std::thread([] {
        module_guard_thread_init();
        write_to_null();
    }).join();
}

// A destructor of thread-specific data that runs after those of the library's own keys.
void overflow_at_thread_end() {
    std::cout << "buffered";
    std::thread([] {
        module_guard_thread_init();
        pthread_key_t key;
        pthread_key_create(&key, [](void*) { overflow_the_stack(); });
        pthread_setspecific(key, &key);
    }).join();
}

// Standard output becomes a pipe that is full and that nobody reads, as when the reader of `prog | less` waits for a
// key, and 3 KB wait in its buffer.
void stall_standard_output() {
    int ends[2];
    if (pipe2(ends, O_NONBLOCK) != 0) {
        std::exit(5);
    }
    const std::string filler(4096, 'f');
    while (write(ends[1], filler.data(), filler.size()) > 0) {
    }
    fcntl(ends[1], F_SETFL, 0);
    dup2(ends[1], STDOUT_FILENO);
    std::cout << std::string(3000, 'b');
}

// Another thread keeps standard output locked for good while this one is interrupted.
void interrupt_while_output_is_locked() {
    std::cout << "buffered";
    std::thread([] {
        flockfile(stdout);
        pause();
    }).detach();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    kill(getpid(), SIGINT);
    while (true) {
        pause();
    }
}

void fault_while_capturing() {
    const void* counters[8];
    ERR_STACKWALKER::tst_initiate_internal_error_at_depth(1);
    ERR_STACKWALKER().get_stack_trace(counters, 8, 0, nullptr);
}

void throw_with_message_library() {
    err_set_post_enumerated_msg_func([](MSG_ENUMERATED_POST_MSG message, const char* text, const char*) {
        std::cerr << "posted " << static_cast<int>(message) << ' ' << text << '\n';
    });
    err_set_report_fatal_exception_func([](const char* text, void* context, bool print_banner) {
        std::cerr << text << ' ' << (context != nullptr) << print_banner;
    });
    call_failing_module("throw_nested_error");
}

void fault_with_throwing_reporter() {
    err_set_report_fatal_exception_func([](const char*, void*, bool) { throw 1; });
    write_to_null();
}

[[noreturn]] void wait_for(int signal_number) {
    std::cout << "buffered";
    kill(getpid(), signal_number);
    while (true) {
        pause();
    }
}

void pass_signal_down_the_handlers() {
    signal(SIGTERM, [](int) { _exit(9); });
    err_add_console_handler(SIGTERM, [](int) { return std::cerr << "older", false; });
    err_add_console_handler(SIGTERM, [](int) { return std::cerr << "newer ", false; });
    wait_for(SIGTERM);
}

const std::map<std::string, void (*)()> FAILURES = {
    {"module_fault", [] { call_failing_module("fault_three_calls_deep"); }},
    {"divide", divide_by_zero},
    {"null_call", call_through_null},
    {"overflow", overflow_on_a_thread},
    {"eight_threads", fault_on_eight_threads},
    {"while_capturing", fault_while_capturing},
    {"terminate", [] { std::terminate(); }},
    {"own_exception", [] { call_failing_module("throw_nested_error"); }},
    {"standard_exception", [] { throw std::runtime_error("100%s broken"); }},
    {"other_exception", [] { throw 1; }},
    {"taken_over", throw_with_message_library},
    {"throwing_reporter", fault_with_throwing_reporter},
    {"held_lock", fault_while_output_is_locked},
    {"thread_end_overflow", overflow_at_thread_end},
    {"held_lock_interrupt", interrupt_while_output_is_locked},
    {"interrupt", [] { wait_for(SIGINT); }},
    {"stalled_output", [] { stall_standard_output(), write_to_null(); }},
    {"large_output",
     [] {
         static char buffer[1 << 20];
         std::setvbuf(stdout, buffer, _IOFBF, sizeof buffer);
         for (int piece = 0; piece < 300; ++piece) {
             std::fputs(std::string(1000, 'l').c_str(), stdout);  // small pieces, which wait in the buffer
         }
         write_to_null();
     }},
    {"stalled_output_interrupt", [] { stall_standard_output(), wait_for(SIGINT); }},
    {"ignored_interrupt", [] { raise(SIGINT), wait_for(SIGUSR1); }},
    {"console_handlers", pass_signal_down_the_handlers},
};

}  // namespace

int main(int, char** arguments) {
    FAILURES.at(arguments[1])();
}
