// The command words with which a child process hands its messages and internal errors to its parent.
// docs/nuk_msg.md lists all the Tcl commands of the library.
#pragma once

#include "trelk/nuk/msg/msg_export.h"

MSG_EXPORT extern const char* const msg_tcl_post_cmd;  // "msg_tcl_post_message"
MSG_EXPORT extern const char* const msg_tcl_ie_cmd;    // "msg_tcl_internal_error"
