// The queue through which any thread hands Tcl text to the process interpreter. Everything here is thread-safe.
// Commands run at global level, in the order in which they were posted, and may themselves post or flush.
#pragma once

#include <string>

#include "trelk/nuk/ytcl/ytcl_export.h"

// Queue a copy of the command; on the main thread the queue is then flushed at once. A command that the main thread
// posts while it runs queued commands is not queued: it runs at once, ahead of the commands still waiting.
//
// Without `wait` the answer is TCL_OK, whatever becomes of the command; another thread is held back while 2,000
// commands wait, until a drain makes room, so that it cannot outrun the main thread. (When no drain has come for a
// second, it goes on without waiting until the next one: the main thread may be waiting for that very thread.)
//
// With `wait` the call blocks until the command has run, returns its code and stores its result. TCL_ERROR with an
// empty result tells that it could not run: the library has been shut down, a thread without the interpreter flushed
// it, or the main thread posted while flushing was off. TCL_ERROR with the reason given to ytcl_close_queue tells that
// the main thread drains no more.
YTCL_EXPORT int ytcl_post(const char* command, bool wait = false, std::string* result = nullptr);
YTCL_EXPORT int ytcl_post_tcl_eval(const char* command, bool wait = false, std::string* result = nullptr);

// Runs the commands that were queued when it began; those posted meanwhile wait for the next call. On a thread that may
// not use the interpreter it drops them. `wait_for_work` first waits up to 100 ms for a post (10 ms with the INI switch
// "ytcl_frequent_queue_flush") and then, with `pump_messages`, runs the thread library's message pump.
YTCL_EXPORT void ytcl_flush_queue(bool wait_for_work, bool pump_messages);

// 1 or 0. A command that is running has left the queue.
YTCL_EXPORT int ytcl_is_ytcl_queue_empty();

// While flushing is off, ytcl_flush_queue does nothing and commands stay queued.
YTCL_EXPORT void ytcl_set_is_flush_queue_enabled(bool enabled);
YTCL_EXPORT bool ytcl_get_is_flush_queue_enabled();

// For the end of a main thread's event loop: from now on nobody runs what other threads post and wait for. Every such
// command that waits is answered with TCL_ERROR and the reason, and so is every later one at once. Commands that
// nobody waits for stay queued, for a flush that may still come. The main thread's own posts are not affected.
YTCL_EXPORT void ytcl_close_queue(const std::string& reason);
// Lets other threads wait for their commands again, as before ytcl_close_queue.
YTCL_EXPORT void ytcl_reopen_queue();
