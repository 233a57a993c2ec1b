// Between messages and the error texts that failing operations return.
#pragma once

#include <memory>
#include <vector>

#include "trelk/h/brenvox_error_sys.h"
#include "trelk/nuk/msg/msg_export.h"

class MSG_POST;
class MSG_REPORT;

// Posts the first line as an error, or a warning, and the indented lines as a tree of infos below it.
// A null report is the default one. False when the report suppressed the message.
MSG_EXPORT bool msg_post(const BRENVOX_ERROR_MESSAGE& message, bool as_warning = false, MSG_REPORT* report = nullptr);

// The text, help id and id of the message as the first line, with `sub_messages` indented below it.
MSG_EXPORT BRENVOX_ERROR_MESSAGE msg_to_error_message(std::unique_ptr<MSG_POST> message,
                                                      std::vector<BRENVOX_ERROR_MESSAGE> sub_messages = {});
