#pragma once

#include "trelk/nuk/msg/message/msg_creator.h"

MSG_DECLARE(IIPC_COMMAND_INFO, 112000, "%1!s!", std::string);
MSG_DECLARE(EIPC_COMMAND_ERROR, 112002, "%1!s!", std::string);
