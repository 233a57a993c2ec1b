#pragma once

#include "jiv/vexq/vexq_export.h"

// Opens a window that lists every top-level widget with its child objects and actions, or refreshes and raises that
// window when it is open. With the INI switch qt_widget_inspector_dump on, each call also writes the list to
// "inspector_dump_<milliseconds since the epoch>" in the current directory. GUI thread only.
VEXQ_EXPORT void vexq_show_widget_inspector();
