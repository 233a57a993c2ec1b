// The icon catalogue: one fixed set of icons, built from the library's embedded resources.
//
//     button->setIcon(vexq_get_icon(VEXQ_ZOOM_IN_ICON));
//
// data/icons.csv lists the icons. An unknown value or name is no error: it gives an empty result.
#pragma once

#include <QIcon>
#include <QStringList>

#include "jiv/vexq/icons/vexq_icon_auto.h"
#include "jiv/vexq/vexq_export.h"

// The first call builds every icon; later ones hand out shared copies. GUI thread only.
VEXQ_EXPORT QIcon vexq_get_icon(VEXQ_ICON_ENUM icon);

// The enumerator of exactly that name, such as "VEXQ_CUT_ICON", or VEXQ_ICON_NONE. Any thread.
VEXQ_EXPORT VEXQ_ICON_ENUM vexq_get_icon_enum(const QString& name);

// The resource paths from which the icon is built, in order. Some begin ":icons/" and some ":/icons/"; Qt opens both,
// but they differ as strings. Any thread.
VEXQ_EXPORT QStringList vexq_get_icon_file_names(VEXQ_ICON_ENUM icon);
