#pragma once

// The memory manager's own debug output.

#include <atomic>

// The setting "debug_msg" as it was at start-up.
inline std::atomic<bool> mem_debug_flag;

// Set while the message library must not be called for the tracker's timeline lines.
inline std::atomic<bool> mem_no_message_debug_flag;

// Posts a debug message with the tag "MEM". Inside an allocator hook the message library may be in the middle of the
// very allocation, so there the line goes straight to standard output, if the debug flag is on.
bool mem_msg_debug(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Prints a line in the current interprocess form, whatever the settings say. The format has one "%s".
void mem_msg_debug_arg(const char* format, const char* argument);

// Prints "Debug: MEM: <text>" without allocating or locking.
void mem_print_debug_line(const char* text);
