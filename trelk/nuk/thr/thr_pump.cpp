#include "trelk/nuk/thr/thr_pump.h"

#include <atomic>
#include <cstdio>
#include <mutex>
#include <string>

#include "trelk/nuk/osi/osi_debugger.h"
#include "trelk/nuk/osi/osi_stable_hash.h"
#include "trelk/nuk/thr/thr_process.h"
#include "trelk/nuk/thr/thr_thread.h"

constinit intptr_t thr_win32_pump_exit_retcode = 95134;
constinit THR_EVENT thr_win32_pump_exit_event = nullptr;
constinit THR_EVENT thr_qt_exit_event = nullptr;

namespace {

constexpr uint32_t FIRST_REGISTERED_MESSAGE = 0xC000;
constexpr uint32_t REGISTERED_MESSAGE_COUNT = 0x4000;

constinit std::atomic<THR_MSG_PUMP_FUNC> replacement_pump = nullptr;
constinit std::atomic<THR_PROCESS_EVENTS_FUNC> process_events_hook = nullptr;
constinit std::atomic<THR_MESSAGE_PENDING_FUNC> source_is_pending = nullptr;
constinit std::atomic<THR_MESSAGE_DISPATCH_FUNC> source_dispatch_one = nullptr;
constinit thread_local bool quit_requested = false;

bool on_main_thread() {
    return thr_thread_self() == THR_THREAD_MAIN_ID;
}

THR_EVENT create_once(THR_EVENT& event) {
    static constinit std::mutex mutex;
    const std::lock_guard lock(mutex);
    if (event == nullptr) {
        event = thr_event_create();
    }
    return event;
}

intptr_t pump(uintptr_t max_count, THR_EVENT exit_event) {
    uintptr_t count = 0;
    while (count <= max_count) {
        const THR_MESSAGE_PENDING_FUNC is_pending = source_is_pending;
        const THR_MESSAGE_DISPATCH_FUNC dispatch_one = source_dispatch_one;
        if (is_pending == nullptr || dispatch_one == nullptr || !is_pending()) {
            // A quit request stays queued for the program's own loop, so it would fill every remaining round.
            return static_cast<intptr_t>(quit_requested && max_count != 0 ? max_count + 1 : count);
        }
        if (thr_event_is_posted(exit_event)) {
            thr_event_reset(exit_event);
            return thr_win32_pump_exit_retcode;
        }
        dispatch_one();
        count += max_count != 0 ? 1 : 0;
    }
    return static_cast<intptr_t>(count);
}

}  // namespace

intptr_t thr_win32_pump_messages(uintptr_t max_count) {
    if (!on_main_thread()) {
        return 0;
    }
    const THR_EVENT exit_event = create_once(thr_win32_pump_exit_event);
    const THR_MSG_PUMP_FUNC replacement = replacement_pump;
    return replacement != nullptr ? replacement(max_count) : pump(max_count, exit_event);
}

void thr_win32_set_message_source_func(THR_MESSAGE_PENDING_FUNC is_pending, THR_MESSAGE_DISPATCH_FUNC dispatch_one) {
    source_is_pending = is_pending;
    source_dispatch_one = dispatch_one;
}

void thr_win32_set_msg_pump_func(THR_MSG_PUMP_FUNC pump) {
    replacement_pump = pump;
}

void thr_win32_post_pump_exit_event() {
    thr_event_post(create_once(thr_win32_pump_exit_event));
}

intptr_t thr_qt_process_events() {
    const THR_PROCESS_EVENTS_FUNC hook = process_events_hook;
    if (hook == nullptr) {
        return 0;
    }
    const intptr_t result = thr_win32_pump_exit_retcode;
    if (on_main_thread()) {
        create_once(thr_qt_exit_event);
        hook();
    }
    return result;
}

void thr_qt_set_process_event_func(THR_PROCESS_EVENTS_FUNC process_events) {
    process_events_hook = process_events;
}

int thr_qt_post_exit_event() {
    if (process_events_hook == nullptr) {
        return 0;
    }
    thr_event_post(create_once(thr_qt_exit_event));
    return 1;
}

uint32_t thr_win32_get_registered_message(const char* name) {
    if (name == nullptr || *name == '\0') {
        return 0;
    }
    std::string folded = name;
    for (char& character : folded) {
        if (character >= 'A' && character <= 'Z') {
            character = static_cast<char>(character - 'A' + 'a');
        }
    }
    return FIRST_REGISTERED_MESSAGE + static_cast<uint32_t>(osi_stable_hash(folded) % REGISTERED_MESSAGE_COUNT);
}

int thr_win32_is() {
    return 1;
}

void thr_win32_output_debug_string(const char* text) {
    if (text != nullptr && osi_is_debugger_attached()) {
        std::fputs(text, stderr);
    }
}

void thr_process_exit(THR_PROCESS_EXIT_CODE /*exit_code*/) {
    quit_requested = true;
}

void thr_process_exit(int exit_code) {
    thr_process_exit(THR_PROCESS_EXIT_CODE{0, exit_code});
}
