// Prints "before" into the buffer of standard output, then fails in the way that its argument names.
#include <dlfcn.h>
#include <sys/mman.h>
#include <tbb/task_arena.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <thread>

#include "testing/faults.h"
#include "trelk/nuk/main_globals/main_module_guard.h"

namespace {

using namespace brenvox_testing;

void read_past_mapped_file() {
    void* page = mmap(nullptr, 4096, PROT_READ, MAP_SHARED, memfd_create("empty", 0), 0);
    (void)*static_cast<volatile char*>(page);
}

void load_and_unload() {
    void* module = dlopen(std::getenv("MODULE"), RTLD_NOW);
    if (module == nullptr || dlclose(module) != 0) {
        std::exit(1);
    }
}

void overflow_on_this_thread() {
#ifdef BRENVOX_SANITIZED
    module_guard_thread_init();  // these builds do not see threads start
#endif
    overflow_the_stack();
}

void overflow_on_a_pool_thread() {
    tbb::task_arena arena(2);
    arena.enqueue(overflow_on_this_thread);
    pause();
}

void fault_with(MAIN_SEH_CALLBACK reporter) {
    main_seh_callback = reporter;
    write_to_null();
}

void terminate_with(MAIN_TERMINATOR_CALLBACK reporter) {
    main_terminator_callback = reporter;
    std::terminate();
}

void resume_after_breakpoint() {
    main_seh_callback = [](EXCEPTION_POINTERS* pointers) {
        return pointers->code == MAIN_EXCEPTION::BREAKPOINT ? MAIN_CONTINUE_EXECUTION : 0;
    };
    asm volatile("int3");
}

void own_terminate_handler() {
    std::fputs("own handler", stderr);
    std::exit(7);
}

const std::map<std::string, void (*)()> FAILURES = {
    {"null", write_to_null},
    {"divide", divide_by_zero},
    {"illegal", [] { __builtin_trap(); }},
    {"truncated", read_past_mapped_file},
    {"overflow", overflow_the_stack},
    {"thread_overflow", [] { std::thread(overflow_on_this_thread).join(); }},
    {"pool_overflow", overflow_on_a_pool_thread},
    {"terminate", [] { std::terminate(); }},
    {"throwing_initialiser", [] { setenv("THROW_AT_LOAD", "1", 1), load_and_unload(); }},
    {"after_unload", [] { load_and_unload(), write_to_null(); }},
    {"throwing_reporter", [] { fault_with([](EXCEPTION_POINTERS*) -> int32_t { throw 1; }); }},
    {"faulting_reporter", [] { fault_with([](EXCEPTION_POINTERS*) { return write_to_null(), 0; }); }},
    {"returning_reporter", [] { fault_with([](EXCEPTION_POINTERS*) { return std::fflush(stdout); }); }},
    {"resuming_reporter", resume_after_breakpoint},
    {"throwing_terminator", [] { terminate_with([] { throw 1; }); }},
    {"terminating_terminator", [] { terminate_with([] { std::terminate(); }); }},
    {"returning_terminator", [] { terminate_with([] { std::fflush(stdout); }); }},
    {"own_handler", [] { module_guard_set_thread_terminate_handler(own_terminate_handler), std::terminate(); }},
    {"handler_of_another_thread",
     [] { module_guard_set_thread_terminate_handler(own_terminate_handler), std::thread(std::terminate).join(); }},
    {"locked_error_stream", [] { flockfile(stderr), std::thread(write_to_null).join(); }},
};

}  // namespace

int main(int, char** arguments) {
    std::fputs("before", stdout);
    FAILURES.at(arguments[1])();
}
