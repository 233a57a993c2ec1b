#pragma once

#include "trelk/nuk/msg/debug/msg_debug.h"
#include "trelk/nuk/msg/message/msg_creator.h"
#include "trelk/nuk/msg/msg_check.h"

#define IPC_CHECK_TEXT(condition, text) MSG_CHECK_TAGGED_TEXT("IPC", condition, text)

inline constexpr MSG_DEBUG_CHANNEL ipc_debug("IPC");

MSG_DECLARE(IIPC_COMMAND_INFO, 112000, "%1!s!", std::string);
MSG_DECLARE(EIPC_COMMAND_ERROR, 112002, "%1!s!", std::string);
