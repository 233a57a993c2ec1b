#pragma once

// Debug and information lines for the libraries below the message library. While that library is loaded the lines
// go to it; otherwise they go to standard output. Thread-safe.

#include <cstdarg>
#include <cstdint>

#include "trelk/nuk/mem/mem_export.h"

class MSG_INTERFACE;

// The message library's interface object, null while that library is not loaded. Not owned.
MEM_EXPORT extern MSG_INTERFACE* msg_interface;

// The form of debug lines printed without the message library.
enum MEM_IPC_MODE : std::int32_t {
    MEM_IPC_MODE_NONE = 0,  // "Debug: <tag>: <text>"
    MEM_IPC_MODE_TCL = 1,   // a msg_tcl_post_message command
    MEM_IPC_MODE_JSON = 2,  // a MSG_POST object
};

MEM_EXPORT void mem_set_ipc_mode(MEM_IPC_MODE mode);

// Without the message library, prints only when the setting "debug_msg" is on, and returns true.
MEM_EXPORT bool mem_msg_local_vdebug(const char* tag, const char* format, va_list args)
    __attribute__((format(printf, 2, 0)));

// Without the message library, prints "<tag>: <text>" and returns true.
MEM_EXPORT bool mem_msg_local_vinfo(const char* tag, const char* format, va_list args)
    __attribute__((format(printf, 2, 0)));

using MEM_MESSAGE_CALLBACK = bool (*)(const char* tag, const char* format, va_list args);

// Null brings back the output to standard output.
MEM_EXPORT void mem_set_msg_local_vdebug_callback(MEM_MESSAGE_CALLBACK callback);
MEM_EXPORT void mem_set_msg_local_vinfo_callback(MEM_MESSAGE_CALLBACK callback);

// Keeps the tracker's timeline lines away from the message library, on all threads, while it lives. Guards may nest.
class MEM_EXPORT MEM_TBB_NO_MSG_DEBUG_UNTIL_SCOPE_EXIT {
public:
    MEM_TBB_NO_MSG_DEBUG_UNTIL_SCOPE_EXIT();
    ~MEM_TBB_NO_MSG_DEBUG_UNTIL_SCOPE_EXIT();
    MEM_TBB_NO_MSG_DEBUG_UNTIL_SCOPE_EXIT& operator=(const MEM_TBB_NO_MSG_DEBUG_UNTIL_SCOPE_EXIT&) = default;

private:
    bool m_restore;
};
