// The life of the process's registry of named colours, pens, brushes and fonts. vexq_gdi.h has the handles through
// which it is used. GUI thread only.
#pragma once

#include <QColor>

#include "jiv/vexq/vexq_export.h"

// The families of the default fonts. The library embeds the first; the system picks a fixed-pitch face for the second.
inline constexpr char VEXQ_HOUSE_TYPEFACE[] = "Open Sans";
inline constexpr char VEXQ_MONOSPACE_TYPEFACE[] = "Lucida Console";

// Builds the registry from the defaults and the user's saved choices, and makes VEXQ_GUI_FONT the application's font.
// Does nothing when there is a registry. The first use of a handle builds one too.
VEXQ_EXPORT void vexq_create_gdi_manager();

// Frees the registry without saving. Existing pen, brush and font handles must not be used again, and any use of the
// registry is an internal error until vexq_create_gdi_manager() is called.
VEXQ_EXPORT void vexq_delete_gdi_manager();

// A bright, opaque colour of random hue, pale enough to write on.
VEXQ_EXPORT QColor vexq_get_random_partition_color();
