#pragma once

#include "trelk/nuk/msg/debug/msg_debug.h"
#include "trelk/nuk/msg/msg_check.h"

#define IPC_CHECK_TEXT(condition, text) MSG_CHECK_TAGGED_TEXT("IPC", condition, text)

inline constexpr MSG_DEBUG_CHANNEL ipc_debug("IPC");
