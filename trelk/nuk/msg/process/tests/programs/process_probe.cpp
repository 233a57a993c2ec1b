// Does what its arguments name, in turn, as the main function of a framework program.
#include <unistd.h>

#include <cstdio>
#include <map>
#include <stdexcept>
#include <string>

#include "testing/address_space.h"
#include "trelk/h/brenvox_exception_sys.h"
#include "trelk/nuk/gen/gen_process.h"
#include "trelk/nuk/gen/paths/gen_project.h"
#include "trelk/nuk/mem/mem_out_of_memory.h"
#include "trelk/nuk/mem/tracking/mem_tracking.h"
#include "trelk/nuk/msg/display/msg_display.h"
#include "trelk/nuk/msg/message/msg_post.h"
#include "trelk/nuk/msg/process/ddm_exception.h"
#include "trelk/nuk/msg/process/msg_exe_init.h"
#include "trelk/nuk/msg/report/msg_report.h"
#include "trelk/nuk/thr/thr_thread.h"

namespace {

struct PROBE_ERRC : BRENVOX_CLONEABLE_ERRC<PROBE_ERRC, BRENVOX_MESSAGE_ERRC> {
    PROBE_ERRC() : BRENVOX_CLONEABLE_ERRC(BRENVOX_ERROR_MESSAGE("the queue is full")) {}
};

struct DESIGN_EXCEPTION : DDM_EXCEPTION {
    const char* what() const override { return "no such net"; }
};

struct MUTE_EXCEPTION : DDM_EXCEPTION {
    const char* what() const override { throw std::runtime_error("no text"); }
};

void* throw_framework_exception(void*) {
    throw BRENVOX_EXCEPTION(std::make_unique<PROBE_ERRC>());
}

void throw_on_worker() {
    const void* result = thr_thread_wait(thr_thread_create(throw_framework_exception, nullptr));
    std::printf("worker gave %d\n", static_cast<int>(reinterpret_cast<intptr_t>(result)));
}

void post_to_database() {
    msg_get_default_report()->set_report_file(FIO_PATH("run.zmsg"));
    MSG_W message;
    message.set_msg_text("last words");
    message.post();
}

// A peak of the tracker, which is told from inside the hooks.
void map_and_unmap() {
    static const char range[1] = {};
    mem_notify_memory_mapping_added(range, 9000);
    mem_notify_memory_mapping_removed(range, 9000);
}

void exhaust_memory() {
#ifdef BRENVOX_SANITIZED  // a sanitizer cannot run under a memory limit
    mem_out_of_memory();
#else
    brenvox_testing::limit_address_space(50'000'000);
    for (;;) {
        [[maybe_unused]] const char* const volatile block = new char[100];
    }
#endif
}

const std::map<std::string, void (*)()> ACTIONS = {
    {"tcl", MSG_DISPLAY::set_ipc_mode},
    {"json", MSG_DISPLAY::set_ipc_json_mode},
    {"no-stderr", [] { close(STDERR_FILENO); }},
    {"missing-project", [] { gen_set_project_dir_path("missing"); }},
    {"ask-ui", [] { std::puts(gen_get_is_ui_process() ? "ui" : "console"); }},
    {"throw", [] { throw_framework_exception(nullptr); }},
    {"throw-design", [] { throw DESIGN_EXCEPTION(); }},
    {"throw-mute", [] { throw MUTE_EXCEPTION(); }},
    {"throw-other", [] { throw std::runtime_error("foreign"); }},
    {"throw-on-worker", throw_on_worker},
    {"post", post_to_database},
    {"exit", [] { std::exit(0); }},
    {"exhaust", exhaust_memory},
    {"map", map_and_unmap},
};

int run(int argc, const char** argv) {
    for (int index = 1; index < argc; ++index) {
        ACTIONS.at(argv[index])();
    }
    return -7;
}

}  // namespace

int main(int argc, const char** argv) {
    const int result = msg_exe_main(argc, argv, run);
    std::printf("result %d\n", result);
    return 0;
}
