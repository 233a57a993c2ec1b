#pragma once

#include <string>

#include "jiv/vexq/vexq_export.h"

// Opens the help at a topic, which may be empty. The help module is loaded at the first call and then kept; its
// absence is an internal error. GUI thread only.
VEXQ_EXPORT void vexq_show_context_help(const std::string& topic);
