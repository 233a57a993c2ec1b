// Message pumps: code that waits for long on the main thread calls one between its waits, to keep the program's
// windows alive. They dispatch nothing on any other thread.
#pragma once

#include <cstdint>

#include "trelk/nuk/thr/thr_event.h"
#include "trelk/nuk/thr/thr_export.h"

using THR_MSG_PUMP_FUNC = intptr_t (*)(uintptr_t max_count);
using THR_PROCESS_EVENTS_FUNC = void (*)();
using THR_MESSAGE_PENDING_FUNC = bool (*)();
using THR_MESSAGE_DISPATCH_FUNC = void (*)();

extern "C" {

// What a pump returns when it stops on request.
THR_EXPORT extern intptr_t thr_win32_pump_exit_retcode;

// The events that ask the two pumps to stop: null until first needed, then kept for the life of the process.
THR_EXPORT extern THR_EVENT thr_win32_pump_exit_event;
THR_EXPORT extern THR_EVENT thr_qt_exit_event;

// Dispatches up to max_count + 1 pending messages and returns how many; with 0 it dispatches all and returns 0. If a
// message is pending while the exit event is posted, it resets the event, leaves the message queued and returns
// thr_win32_pump_exit_retcode. A quit request (thr_process_exit) counts as a message that never leaves the queue.
THR_EXPORT intptr_t thr_win32_pump_messages(uintptr_t max_count);

// Plugs a GUI toolkit's queue into the pump: is anything pending, and dispatch one. Nulls unplug it.
THR_EXPORT void thr_win32_set_message_source_func(THR_MESSAGE_PENDING_FUNC is_pending,
                                                  THR_MESSAGE_DISPATCH_FUNC dispatch_one);

// Replaces the whole of the pump's work on the main thread; null restores it.
THR_EXPORT void thr_win32_set_msg_pump_func(THR_MSG_PUMP_FUNC pump);

// May be called from any thread.
THR_EXPORT void thr_win32_post_pump_exit_event();

// Calls the process-events hook when on the main thread. Returns 0 without a hook, else thr_win32_pump_exit_retcode.
THR_EXPORT intptr_t thr_qt_process_events();

THR_EXPORT void thr_qt_set_process_event_func(THR_PROCESS_EVENTS_FUNC process_events);

// Posts thr_qt_exit_event and returns 1; without a hook it does nothing and returns 0.
THR_EXPORT int thr_qt_post_exit_event();

// A message number from 0xC000 to 0xFFFF that depends only on the name, whatever its case; 0 for an empty name.
THR_EXPORT uint32_t thr_win32_get_registered_message(const char* name);

// Always 1: the pump is available.
THR_EXPORT int thr_win32_is();

// Writes the text to standard error, but only while a debugger is attached.
THR_EXPORT void thr_win32_output_debug_string(const char* text);
}
