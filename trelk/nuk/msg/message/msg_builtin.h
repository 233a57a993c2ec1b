// The messages that the message library itself defines. Any thread may call these functions.
#pragma once

#include <string>

#include "trelk/nuk/msg/message/msg_types.h"
#include "trelk/nuk/msg/msg_export.h"

class FIO_PATH;
class MSG_POST;

// Builds the message of a name such as "EMSG_PDB_DISK_FULL" from C strings and 32-bit integers in placeholder order.
// The caller owns it. Null when the name is unknown or the message takes another number of arguments.
[[nodiscard]] MSG_EXPORT MSG_POST* msg_create_message_by_name(const char* name, int argument_count, ...);

// Posts to the default report that the path is too long: as an info or a warning for those types, else as an error.
MSG_EXPORT void msg_display_path_too_long_message(const FIO_PATH& path, MSG_POST_TYPE type);

// Posts to the default report that the text is not a time with a unit.
MSG_EXPORT void msg_display_error_time_input_message(const std::string& value);
