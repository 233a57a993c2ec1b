// The library tells why a parse failed only through debug messages, under the name "XML".
#pragma once

#include <cstdarg>

#include "trelk/h/msg_d_level.h"
#include "trelk/nuk/xml/xml_export.h"

using XML_VDEBUG_CALLBACK = bool (*)(const char* sub_system, MSG_D_LEVEL level, const char* format, va_list arguments);

// The message library installs its debug channel here when it loads. Null drops all messages.
XML_EXPORT void xml_set_msg_local_vdebug_callback(XML_VDEBUG_CALLBACK callback);

// Passes a message to the callback and returns its result; false without one.
XML_EXPORT bool xml_msg_local_vdebug(const char* sub_system, MSG_D_LEVEL level, const char* format, va_list arguments);
