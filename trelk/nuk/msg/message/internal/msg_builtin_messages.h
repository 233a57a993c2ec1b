// The creators msg_create_<NAME> of the library's own messages.
#pragma once

#include <memory>
#include <span>
#include <string_view>

#include "trelk/nuk/msg/message/msg_creator.h"

#define MSG_BUILTIN(...) MSG_DECLARE(__VA_ARGS__);
#include "trelk/nuk/msg/message/internal/msg_builtin_messages.inc"
#undef MSG_BUILTIN

// What the library's MSG_ID_REGISTRAR registers.
std::span<const MSG_ID_ENTRY> msg_get_builtin_ids();

// As msg_create_message_by_name, with every argument given as text; numbers are read as decimal.
std::unique_ptr<MSG_POST> msg_create_builtin_msg_by_handle(std::string_view name, std::span<const char* const> words);
