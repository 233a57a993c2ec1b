// Fails in the way that its last argument names, after applying the options before it.
#include <barrier>
#include <cstdio>
#include <map>
#include <string>
#include <thread>

#include "testing/faults.h"
#include "trelk/nuk/err/err_exception.h"
#include "trelk/nuk/gen/paths/gen_project.h"
#include "trelk/nuk/msg/crash/msg_crash_report_manager.h"
#include "trelk/nuk/msg/display/msg_display.h"
#include "trelk/nuk/msg/msg_check.h"
#include "trelk/nuk/msg/process/msg_exe_init.h"
#include "trelk/nuk/msg/report/msg_report.h"
#include "trelk/nuk/thr/thr_thread.h"

[[gnu::noipa]] void break_invariant() {
    MSG_INTERNAL_ERROR::report("x < 0\nsecond { line", "FIO", "d:\\build\\brenvox\\fio\\fio_path", 12);
}

[[gnu::noipa]] void print_trace() {
    MSG_INTERNAL_ERROR::print_stack_trace("why", "FIO", "a.cpp", 3);
    std::puts("still running");
}

namespace {

void* fault(void*) {
    brenvox_testing::write_to_null();
    return nullptr;
}

void fail_on_two_threads() {
    std::barrier start(2);
    const auto fail = [&start] {
        start.arrive_and_wait();
        break_invariant();
    };
    const std::jthread other(fail);
    fail();
}

void print_arguments(const char* text, const char*, const char* file, int line, const char*, int depth,
                     const char* trace) {
    std::printf("handled %.5s|%s|%d|%s\n%s", text, file, line, depth > 0 ? "deep" : "flat", trace);
}

struct FAILING_DISPLAY : MSG_DISPLAY {
    void internal_error_display(std::string) override { MSG_FAIL_TAGGED("GUI", "the display is broken"); }
};

const std::map<std::string, void (*)()> ACTIONS = {
    {"--tcl", MSG_DISPLAY::set_ipc_mode},
    {"--project", [] { gen_set_project_dir_path("project"); }},
    {"--reporter", [] { MSG_CRASH_REPORT_MANAGER::get_crash_report_manager()->enable_crash_reporter(true); }},
    {"--handler", [] { MSG_INTERNAL_ERROR::set_custom_ie_handler(print_arguments); }},
    {"--one-processor", [] { MSG_INTERNAL_ERROR::set_num_threads_callback([] { return 1; }); }},
    {"--eight-processors", [] { MSG_INTERNAL_ERROR::set_num_threads_callback([] { return 8; }); }},
    {"--custom-info", [] { err_set_custom_info_func([] { return "\nwhile routing"; }); }},
    {"--failing-display", [] { msg_get_default_report()->set_display(new FAILING_DISPLAY); }},
    {"report", break_invariant},
    {"stray-byte", [] { MSG_INTERNAL_ERROR::report("x < 0\nsecond \xff line", "FIO", "a.cpp", 1); }},
    {"long", [] { MSG_INTERNAL_ERROR::report((std::string(9999, 'a') + "\xE2\x82\xAC").c_str(), "FIO", "a.cpp", 1); }},
    {"quiet", [] { MSG_INTERNAL_ERROR::report_quiet("hushed", "FIO", "a.cpp", 1); }},
    {"fault", [] { thr_thread_wait(thr_thread_create(fault, nullptr)); }},
    {"overflow", brenvox_testing::overflow_the_stack},
    {"two-threads", fail_on_two_threads},
    {"trace", print_trace},
};

int run(int argc, const char** argv) {
    for (int index = 1; index < argc; ++index) {
        ACTIONS.at(argv[index])();
    }
    return 0;
}

}  // namespace

int main(int argc, const char** argv) {
    return msg_exe_main(argc, argv, run);
}
