// The file of MSG_POST::fast_debug_output, "<program>_debug_msg.txt" in the project's output directory or else in the
// installation. It is used only while the INI switches "fast_debug_msg" and "fast_debug_msg_to_file" are both on.
// Lines are lost without a word while it is not open. Thread-safe.
#pragma once

#include "trelk/nuk/msg/msg_export.h"

MSG_EXPORT void msg_open_fast_debug_file();
MSG_EXPORT void msg_close_fast_debug_file();
